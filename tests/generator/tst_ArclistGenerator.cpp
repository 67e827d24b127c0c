#include <QTest>

class TestArclistGenerator : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(TestArclistGenerator)
#include "tst_ArclistGenerator.moc"
