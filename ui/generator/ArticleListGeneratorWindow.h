#pragma once

#include "framework/Dialog.h"

class WebPane;

// The article list tag generator window: collects the boxes, computes the block, refreshes.
class ArticleListGeneratorWindow : public Dialog
{
    Q_OBJECT

public:
    explicit ArticleListGeneratorWindow(QWidget* owner = nullptr);

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;

private:
    void generate();

    QString m_orderValue;
    QString m_channelText;
    QString m_attributeText;
    QString m_orderText;
    QString m_rowCount;
    QString m_columnCount;
    QString m_titleLength;
    QString m_resultText;
    WebPane* m_pane = nullptr;
};
