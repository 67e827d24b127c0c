/*
 * Runs the article-list tag window: command 1000 calls generate, which pulls the boxes into the
 * members, passes their texts and the previous order value to generateArclist, keeps the three
 * values and pushes the block back to box 1031.
 */
#include "generator/DMmake.h"

#include "generator/ArclistGenerator.h"
#include "ui/web/PageAddress.h"
#include "ui/web/WebBrowser2.h"

CDMmake::CDMmake(QWidget* owner) : Dialog(IDD, owner)
{
    onCommand(1000, [this] { generate(); });
}

void CDMmake::doDataExchange(DataExchange& dx)
{
    dx.comboText(1025, m_channelText);
    dx.comboText(1026, m_attributeText);
    dx.comboText(1030, m_orderText);
    dx.text(1027, m_rowCount);
    dx.text(1028, m_columnCount);
    dx.text(1029, m_titleLength);
    dx.text(1031, m_resultText);
    dx.pane(1003, m_pane);
}

bool CDMmake::onInitDialog()
{
    Dialog::onInitDialog();
    m_pane->Navigate(pageAddress(u"/wawa/ziwei.html"));
    return true;
}

void CDMmake::generate()
{
    // Reading comes first so the members hold what the boxes show now and not the texts of the
    // last exchange.
    updateData(true);
    const ArclistResult result = generateArclist(
        {m_channelText, m_attributeText, m_orderText, m_rowCount, m_titleLength}, m_orderValue);
    m_channelValue = result.channelValue;
    m_flagValue = result.flagValue;
    m_orderValue = result.orderValue;
    m_resultText = result.block;
    updateData(false);
}
