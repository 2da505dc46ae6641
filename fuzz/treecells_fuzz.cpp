// Cell texts of the tree grid's control (the tree-list window class): the first bytes pick the
// columns' widths, alignments and ellipsis style, the text limit and the text a tab stands for;
// the rest, split at line ends, fills the cells row by row. The control is painted (texts cut
// with "...", tabs expanded), and the texts are read back into buffers short and long.
#include <sfttree.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int kColumns = 3;

HWND Tree() {
    static HWND tree = [] {
        setenv("ZEF_HEADLESS", "1", 1);
        TreeList_Init();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "TreeCellsFuzzParent";
        RegisterClassA(&wc);
        HWND parent = CreateWindowExA(0, "TreeCellsFuzzParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 130, 90, nullptr,
                                      nullptr, nullptr, nullptr);
        // Neither frame nor scroll bar: their painting is not the cells' and would take most of the time.
        HWND made = CreateWindowExA(0, TREELIST_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 120, 80, parent,
                                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(77)), nullptr, nullptr);
        TreeList_SetVerticalScrollBar(made, 0);
        return made;
    }();
    return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 1 << 14) return 0;
    HWND tree = Tree();
    if (!tree) std::abort();
    TreeList_DeleteAllRows(tree);
    const uint8_t layout = data[0], limit = data[1];
    const size_t tabLength = data[2] % 8;
    if (size < 3 + tabLength) return 0;
    TREELIST_COLUMN columns[kColumns] = {};
    const int formats[4] = {TREELIST_FORMAT_LEFT, TREELIST_FORMAT_RIGHT, TREELIST_FORMAT_CENTER, 0};
    for (int c = 0; c < kColumns; ++c) {
        columns[c].width = 5 + ((layout >> (2 * c)) & 3) * 12;  // all three within the window
        columns[c].format = formats[(layout >> c) & 3];
        columns[c].style = (layout & 0x80) ? TREELIST_COLSTYLE_ELLIPSIS : 0;
        columns[c].title = c == 0 ? "Product" : nullptr;
        columns[c].number = c;
    }
    TreeList_SetColumns(tree, kColumns, columns);
    TreeList_SetTextLimit(tree, limit);
    TreeList_SetTabText(tree, std::string(reinterpret_cast<const char*>(data) + 3, tabLength).c_str());
    // The cells' texts: one a line, row by row across the columns, at most 24 (eight rows).
    std::vector<std::string> texts(1);
    for (size_t i = 3 + tabLength; i < size && texts.size() <= 24; ++i) {
        if (data[i] == '\n') texts.emplace_back();
        else if (data[i]) texts.back() += static_cast<char>(data[i]);
    }
    int row = -1;
    for (size_t i = 0; i < texts.size(); ++i) {
        int column = (int)(i % kColumns);
        if (column == 0) {
            row = TreeList_AddRow(tree, texts[i].c_str());
            if (row < 0) break;
            TreeList_SetRowLevel(tree, row, (LPARAM)(texts[i].size() % 4));
            continue;
        }
        TreeList_SetTextColumn(tree, column);
        TreeList_SetCellText(tree, row, texts[i].c_str());
    }
    TreeList_SetCurrentCell(tree, TreeList_GetRowCount(tree) - 1, kColumns - 1);
    RedrawWindow(tree, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    char buffer[4096];
    for (int r = 0; r < TreeList_GetRowCount(tree); ++r)
        for (int column = 0; column < kColumns; ++column) {
            TreeList_SetTextColumn(tree, column);
            for (size_t room : {size_t(1), size_t(5), sizeof buffer}) TreeList_GetCellText(tree, r, buffer, room);
        }
    TreeList_SetTextColumn(tree, 0);
    return 0;
}
