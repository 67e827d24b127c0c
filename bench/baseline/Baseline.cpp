// The least a program of Quarnel's shape can cost: one fixed-size dialog with three web
// panes and nothing else, so start-up and memory figures have a floor to be compared with.

#include <QApplication>
#include <QDialog>
#include <QUrl>
#include <QWebEngineView>

using namespace Qt::Literals::StringLiterals;

namespace {

// Client size and pane rectangles as the main window lays them out on this machine's
// default fonts (menu bar included: read off with xwininfo and a screenshot), so both
// programs paint the same area of web content.
constexpr QSize kClientSize(680, 656);

struct Pane
{
    QRect geometry;
    QString address;
};

} // namespace

int main(int argc, char** argv)
{
    // Same engine set-up as the program being measured: it changes how GL is brought up.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QDialog dialog;
    dialog.setWindowTitle(u"Baseline"_s);
    dialog.setFixedSize(kClientSize);

    const Pane panes[] = {
        {{392, 208, 261, 266}, u"http://www.example.com/guding/softindex.html"_s},
        {{11, 488, 659, 158}, u"http://www.example.com/fengxiong/fengxiong.html"_s},
        {{11, 28, 659, 135}, u"http://www.example.com/guding/indexbaby.html"_s},
    };
    for (const Pane& pane : panes) {
        auto* view = new QWebEngineView(&dialog);
        view->setGeometry(pane.geometry);
        view->load(QUrl(pane.address));
    }
    return dialog.exec();
}
