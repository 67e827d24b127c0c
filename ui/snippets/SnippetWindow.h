#pragma once

#include "framework/Dialog.h"
#include "snippets/SnippetWindowData.h"

#include <QVector>

class WebPane;

// A category window: each radio choice puts its snippet into the code box. Everything the
// five windows share lives here; each of them only names its data.
class SnippetWindow : public Dialog
{
    Q_OBJECT

public:
    SnippetWindow(const SnippetWindowData& data, QWidget* owner);
    // A window on a template of its own, e.g. a test fixture.
    SnippetWindow(const SnippetWindowData& data, const DialogTemplate& dialogTemplate,
                  QWidget* owner);

    const SnippetWindowData& snippetData() const { return m_data; }
    const QString& codeText() const { return m_codeText; }

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;

private:
    const SnippetWindowData& m_data;
    QString m_codeText;
    QVector<WebPane*> m_panes; // in navigation order
};
