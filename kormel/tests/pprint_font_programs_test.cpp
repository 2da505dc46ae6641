// The font programs that PDF documents embed are compressed once for the process: the same bytes
// give the same kept stream, changed bytes (a font file replaced) a new one, and documents written
// at once by several threads all embed the same whole program.
#include "PLib/StorageIO.h"
#include "PPrint.h"
#include "PPrint/FontPrograms-private.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> Inflated(const std::vector<uint8_t>& packed, size_t size) {
    std::vector<uint8_t> out(size + 1);
    uLongf n = (uLongf)out.size();
    if (uncompress(out.data(), &n, packed.data(), (uLong)packed.size()) != Z_OK) return {};
    out.resize(n);
    return out;
}

TEST(PPrintFontPrograms, TheSameBytesShareOneStreamAndChangedBytesGetTheirOwn) {
    std::vector<uint8_t> program(50000);
    for (size_t i = 0; i < program.size(); ++i) program[i] = (uint8_t)(i * 7 % 251);
    auto first = PackFontProgram(program.data(), program.size());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Compressed);
    EXPECT_EQ(Inflated(first->Data, program.size()), program);
    EXPECT_EQ(PackFontProgram(program.data(), program.size()), first);

    std::vector<uint8_t> changed = program;
    changed[40000] ^= 1;
    auto second = PackFontProgram(changed.data(), changed.size());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Inflated(second->Data, changed.size()), changed);
    // A shorter program with the same beginning is another program too.
    auto shorter = PackFontProgram(program.data(), program.size() - 1);
    ASSERT_NE(shorter, nullptr);
    EXPECT_EQ(Inflated(shorter->Data, program.size()), std::vector<uint8_t>(program.begin(), program.end() - 1));
}

// A one-page document under code page 1250 (its font embedded); the font file stream's bytes and
// the program's size the document gives.
std::string EmbeddedFontFile(size_t* programSize = nullptr) {
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!out || out->Open("fontprograms.pdf", STORAGE_IO_WRITE) != 0) return "";
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, out.get()));
    job->SetCodePage(1250);
    job->SetFont(job->CreateFont("Helvetica", 10, 0));
    job->NewPage();
    job->PrintText(0, PPRINT_LEFT, "%s", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2");
    if (job->Print() != 0) return "";
    std::string pdf((size_t)out->Size(), '\0');
    out->GetData(&pdf[0], (DWORD)pdf.size());
    out->Close();
    const size_t length1 = pdf.find("/Length1 ");
    if (length1 == std::string::npos) return "";
    if (programSize) *programSize = (size_t)atol(pdf.c_str() + length1 + 9);
    const size_t start = pdf.find("stream\n", length1);
    const size_t end = pdf.find("\nendstream", start);
    return start == std::string::npos || end == std::string::npos ? "" : pdf.substr(start + 7, end - start - 7);
}

TEST(PPrintFontPrograms, DocumentsOfManyThreadsEmbedTheSameWholeProgram) {
    size_t programSize = 0;
    const std::string alone = EmbeddedFontFile(&programSize);
    ASSERT_GT(alone.size(), 10000u);
    EXPECT_EQ(Inflated(std::vector<uint8_t>(alone.begin(), alone.end()), programSize).size(), programSize);
    std::vector<std::string> made(3);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < made.size(); ++i) threads.emplace_back([&made, i] { made[i] = EmbeddedFontFile(); });
    for (std::thread& thread : threads) thread.join();
    for (const std::string& file : made) EXPECT_EQ(file, alone);
}

}  // namespace
