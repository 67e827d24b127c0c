/*
 * Runs a snippet window from its spec. Each choice's command copies that choice's snippet into
 * m_codeText and exchanges data with the code box. After base initialisation, each bound pane is
 * navigated to its page in spec order.
 */
#include "snippets/SnippetDialog.h"

#include "resources/Resources.h"
#include "ui/web/PageAddress.h"
#include "ui/web/WebBrowser2.h"

SnippetDialog::SnippetDialog(const SnippetWindowSpec& spec, QWidget* owner)
    : SnippetDialog(spec, *findDialogTemplate(spec.templateNumber), owner)
{
}

SnippetDialog::SnippetDialog(const SnippetWindowSpec& spec, const DialogTemplate& dialogTemplate,
                             QWidget* owner)
    : Dialog(dialogTemplate, owner), m_spec(spec), m_panes(spec.panes.size(), nullptr)
{
    for (const SnippetChoice& choice : spec.choices) {
        const QString* snippet = &choice.snippet;
        // The lambda keeps a pointer into spec.choices, so the spec must outlive the dialog and
        // its choices must never be reallocated.
        onCommand(choice.id, [this, snippet] {
            m_codeText = *snippet;
            updateData(false);
        });
    }
}

void SnippetDialog::doDataExchange(DataExchange& dx)
{
    dx.text(m_spec.codeBoxId, m_codeText);
    for (qsizetype i = 0; i < m_panes.size(); ++i)
        dx.pane(m_spec.panes[i].paneId, m_panes[i]);
}

bool SnippetDialog::onInitDialog()
{
    Dialog::onInitDialog();
    for (qsizetype i = 0; i < m_panes.size(); ++i)
        m_panes[i]->Navigate(pageAddress(m_spec.panes[i].path));
    return true;
}
