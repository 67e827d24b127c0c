#pragma once

#include "framework/Dialog.h"

class CWebBrowser2;

// The article list tag generator window: collects the boxes, computes the block, refreshes.
class CDMmake : public Dialog
{
    Q_OBJECT

public:
    enum
    {
        IDD = 133
    };
    explicit CDMmake(QWidget* owner = nullptr);

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;

private:
    void generate();

    QString m_flagValue;
    QString m_orderValue;
    QString m_channelValue;
    QString m_channelText;
    QString m_attributeText;
    QString m_orderText;
    QString m_rowCount;
    QString m_columnCount;
    QString m_titleLength;
    QString m_resultText;
    CWebBrowser2* m_pane = nullptr;
};
