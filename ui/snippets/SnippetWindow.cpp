/*
 * Runs a snippet dialog from its data: each choice's command puts that snippet into the code text,
 * data exchange binds the code box and one pane per entry, and init navigates the panes to their
 * paths.
 */
#include "ui/snippets/SnippetWindow.h"

#include "dialogcore/PageAddress.h"
#include "framework/WebPane.h"
#include "resources/Resources.h"

SnippetWindow::SnippetWindow(const SnippetWindowData& data, QWidget* owner)
    : SnippetWindow(data, dialogTemplateOrEmpty(data.templateNumber), owner)
{
}

SnippetWindow::SnippetWindow(const SnippetWindowData& data, const DialogTemplate& dialogTemplate,
                             QWidget* owner)
    : Dialog(dialogTemplate, owner), m_data(data), m_panes(data.panes.size(), nullptr)
{
    for (const SnippetChoice& choice : data.choices) {
        // Points into data, so the data must outlive this window.
        const QString* snippet = &choice.snippet;
        onCommand(choice.id, [this, snippet] {
            m_codeText = *snippet;
            refreshControls();
        });
    }
}

void SnippetWindow::doDataExchange(DataExchange& dx)
{
    dx.text(m_data.codeBoxId, m_codeText);
    for (qsizetype i = 0; i < m_panes.size(); ++i)
        dx.pane(m_data.panes[i].paneId, m_panes[i]);
}

bool SnippetWindow::onInitDialog()
{
    // Comes first: each pane starts as nullptr until the exchange binds it.
    Dialog::onInitDialog();
    for (qsizetype i = 0; i < m_panes.size(); ++i)
        m_panes[i]->navigate(pageAddress(m_data.panes[i].path));
    return true;
}
