#pragma once

#include "dedecms/ByteWords.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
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
        place(name, hashOf(name), value);
        ++m_count;
        return value;
    }

    // The value of `name`, or -1.
    qsizetype find(QByteArrayView name) const
    {
        if (m_slots.empty())
            return -1;
        const size_t hash = hashOf(name);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.value < 0)
                return -1;
            // The whole hash first: names that only share a slot are passed without reading them.
            if (slot.hash == hash && ByteWords::sameName(slot.name, name))
                return slot.value;
        }
    }

    bool contains(QByteArrayView name) const { return find(name) >= 0; }
    qsizetype size() const { return m_count; }

private:
    struct Slot
    {
        QByteArray name;
        size_t hash = 0;
        qsizetype value = -1; // -1: empty
    };

    static size_t hashOf(QByteArrayView name)
    {
        return ByteWords::hashName({name.data(), size_t(name.size())});
    }

    void place(const QByteArray& name, size_t hash, qsizetype value)
    {
        size_t i = hash & (m_slots.size() - 1);
        while (m_slots[i].value >= 0)
            i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = {name, hash, value};
    }

    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(16, 2 * m_slots.size()));
        std::swap(old, m_slots);
        for (const Slot& slot : old)
            if (slot.value >= 0)
                place(slot.name, slot.hash, slot.value);
    }

    std::vector<Slot> m_slots; // a power of two of them
    qsizetype m_count = 0;
};
