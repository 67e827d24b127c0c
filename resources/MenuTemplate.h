#pragma once

#include <QString>
#include <QVector>

struct MenuItemTemplate
{
    QString text; // empty text: a separator
    int command = 0;
};

struct MenuBarEntry
{
    QString text; // empty text: a separator entry
    QVector<MenuItemTemplate> items;
};

struct MenuTemplate
{
    int number = 0;
    QVector<MenuBarEntry> entries;
};
