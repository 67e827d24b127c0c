#include "app/Quarnel.h"

// The one application object, constructed before main() runs.
CQuarnelApp theApp;

int main(int argc, char** argv)
{
    return Application::runProgram(argc, argv);
}
