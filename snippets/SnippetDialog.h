#pragma once

#include "framework/Dialog.h"
#include "snippets/SnippetWindowSpec.h"

#include <QVector>

class CWebBrowser2;

// A category window: each radio choice puts its snippet into the code box. Everything the
// five windows share lives here; each of them only names its data.
class SnippetDialog : public Dialog
{
    Q_OBJECT

public:
    SnippetDialog(const SnippetWindowSpec& spec, QWidget* owner);
    // A window on a template of its own, e.g. a test fixture.
    SnippetDialog(const SnippetWindowSpec& spec, const DialogTemplate& dialogTemplate,
                  QWidget* owner);

    const SnippetWindowSpec& spec() const { return m_spec; }
    const QString& codeText() const { return m_codeText; }

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;

private:
    const SnippetWindowSpec& m_spec;
    QString m_codeText;
    QVector<CWebBrowser2*> m_panes; // in navigation order
};
