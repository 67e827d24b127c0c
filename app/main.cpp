#include "app/QuarnelApplication.h"

int main(int argc, char** argv)
{
    QuarnelApplication app;
    return app.run(argc, argv);
}
