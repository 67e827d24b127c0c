#include "framework/MessageBox.h"

#include "framework/ApplicationContext.h"

#include <QMessageBox>

// Maps MessageIcon onto QMessageBox icons, with None showing no icon, and shows the text as plain
// text so that any markup appears literally.
void showMessage(QWidget* owner, const QString& text, MessageIcon icon)
{
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    if (icon == MessageIcon::Warning)
        boxIcon = QMessageBox::Warning;
    else if (icon == MessageIcon::Stop)
        boxIcon = QMessageBox::Critical;
    QMessageBox box(boxIcon, applicationName(), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
