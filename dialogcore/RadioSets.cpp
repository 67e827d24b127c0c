/*
 * Splits a dialog template's controls into radio sets by following the group starts around the
 * ring.
 */
#include "dialogcore/RadioSets.h"

QVector<QVector<int>> radioSets(const DialogTemplate& dialogTemplate)
{
    const QVector<ControlTemplate>& controls = dialogTemplate.controls;
    const qsizetype count = controls.size();

    QVector<qsizetype> starts;
    for (qsizetype i = 0; i < count; ++i)
        if (controls[i].styles & GroupStart)
            starts.append(i);
    // Without any group start, the whole template is one group beginning at control 0; an empty
    // template yields no sets.
    if (starts.isEmpty() && count > 0)
        starts.append(0);

    QVector<QVector<int>> sets;
    for (qsizetype s = 0; s < starts.size(); ++s) {
        const qsizetype begin = starts[s];
        // This is the distance to the next start around the ring, in the range 1..count. For
        // example, with count 6 and starts 1 and 4, the lengths are 3 (controls 1..3) and 3
        // (controls 4, 5, 0); a single start gives count.
        const qsizetype length = (starts[(s + 1) % starts.size()] - begin + count - 1) % count + 1;
        QVector<int> set;
        for (qsizetype k = 0; k < length; ++k) {
            const ControlTemplate& control = controls[(begin + k) % count];
            if (control.kind == ControlKind::AutoRadioButton)
                set.append(control.id);
        }
        if (!set.isEmpty())
            sets.append(set);
    }
    return sets;
}
