#pragma once

#include <QString>

// What a list of entries to pick from and keep (products, work procedures,
// work types) shows: every entry (condition -1), or a search's (the field of
// that index, the text as typed).
struct EntryListing {
    int condition = -1;
    QString text;
};
