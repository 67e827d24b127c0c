/*
 * Lets the user fill in the boxes, builds a result block with generateArclist and shows it, while
 * a web pane shows a fixed page. doDataExchange ties each box to a field; generate copies the
 * boxes into the fields, computes, and writes the result back.
 */
#include "ui/generator/ArticleListGeneratorWindow.h"

#include "dialogcore/PageAddress.h"
#include "framework/WebPane.h"
#include "generator/ArclistGenerator.h"
#include "resources/templates/ArticleListGeneratorTemplate.h"

using namespace ArticleListGeneratorTemplate;

ArticleListGeneratorWindow::ArticleListGeneratorWindow(QWidget* owner) : Dialog(Number, owner)
{
    onCommand(GenerateButton, [this] { generate(); });
}

void ArticleListGeneratorWindow::doDataExchange(DataExchange& dx)
{
    dx.comboText(ChannelBox, m_channelText);
    dx.comboText(AttributeBox, m_attributeText);
    dx.comboText(OrderBox, m_orderText);
    dx.text(RowCountBox, m_rowCount);
    dx.text(ColumnCountBox, m_columnCount);
    dx.text(TitleLengthBox, m_titleLength);
    dx.text(ResultBox, m_resultText);
    dx.pane(Pane, m_pane);
}

bool ArticleListGeneratorWindow::onInitDialog()
{
    Dialog::onInitDialog();
    m_pane->navigate(pageAddress(u"/wawa/ziwei.html"));
    return true;
}

void ArticleListGeneratorWindow::generate()
{
    collectControls();
    // The order value left by the previous run goes in, and the returned one is kept for the next
    // run.
    const ArclistResult result = generateArclist(
        {m_channelText, m_attributeText, m_orderText, m_rowCount, m_titleLength}, m_orderValue);
    m_orderValue = result.orderValue;
    m_resultText = result.block;
    refreshControls();
}
