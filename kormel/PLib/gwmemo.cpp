// Memo rows: one memo broken into rows of a fixed width, row by row.
#include "PLib/gwmemo.h"

namespace {

// The memo being broken into rows.
struct Memo {
    const char* text = nullptr;
    int length = 0;
    int width = 0;
    int position = 0;
} memo;

bool IsBlankOrControl(char c) { return (unsigned char)c <= 32; }

}  // namespace

char* gwgetfirstmemorow(char* text, int textLength, char* row, int rowWidth) {
    memo.text = text;
    memo.length = text ? textLength : 0;
    memo.width = rowWidth;
    memo.position = 0;
    return gwgetnextmemorow(row);
}

char* gwgetnextmemorow(char* row) {
    if (memo.width <= 0) return nullptr;
    row[0] = '\0';
    const char* t = memo.text;
    int& pos = memo.position;
    // Blanks and control characters before the row; a carriage return among them is an empty row.
    while (pos < memo.length && t[pos] && IsBlankOrControl(t[pos])) {
        if (t[pos++] == '\r') return row;
    }
    if (pos >= memo.length || !t[pos]) return nullptr;
    int n = 0;
    while (n < memo.width && pos < memo.length && t[pos] && t[pos] != '\r') {
        char c = t[pos++];
        row[n++] = (unsigned char)c < 32 ? ' ' : c;
    }
    row[n] = '\0';
    if (pos >= memo.length || !t[pos]) return row;
    if (t[pos] == '\r') {
        ++pos;
        return row;
    }
    // The row is full and the text goes on: break after its last blank, so the next row starts
    // with the word that was cut; a word longer than the row is split.
    int cut = n;
    while (cut > 0 && !IsBlankOrControl(row[cut - 1])) --cut;
    if (cut > 0) {
        pos -= n - cut;
        row[cut] = '\0';
    }
    return row;
}
