#pragma once

#include "dedecms/ByteWords.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// Names of a few bytes, each with a number (0 or more), found by a view of their bytes. Open
// addressing in a table at most half full: a look-up is one hash and mostly one comparison,
// with no node to follow. Looked up for every tag and field of a template.
class NameTable
{
public:
    // Adds `name` with `value`; a name already there keeps the value it has, which is returned.
    qsizetype insert(const QByteArray& name, qsizetype value)
    {
        if (const qsizetype known = find(name); known >= 0)
            return known;
        if (2 * (m_count + 1) > qsizetype(m_slots.size()))
            grow();
        place(name, value);
        ++m_count;
        return value;
    }

    // The value of `name`, or -1.
    qsizetype find(QByteArrayView name) const
    {
        if (m_slots.empty())
            return -1;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = slotOf(name);; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.value < 0)
                return -1;
            if (slot.name.size() == name.size() &&
                std::memcmp(slot.name.constData(), name.data(), size_t(name.size())) == 0)
                return slot.value;
        }
    }

    bool contains(QByteArrayView name) const { return find(name) >= 0; }

private:
    struct Slot
    {
        QByteArray name;
        qsizetype value = -1; // -1: empty
    };

    size_t slotOf(QByteArrayView name) const
    {
        return ByteWords::hashName({name.data(), size_t(name.size())}) & (m_slots.size() - 1);
    }

    void place(const QByteArray& name, qsizetype value)
    {
        size_t i = slotOf(name);
        while (m_slots[i].value >= 0)
            i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = {name, value};
    }

    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(16, 2 * m_slots.size()));
        std::swap(old, m_slots);
        for (const Slot& slot : old)
            if (slot.value >= 0)
                place(slot.name, slot.value);
    }

    std::vector<Slot> m_slots; // a power of two of them
    qsizetype m_count = 0;
};
