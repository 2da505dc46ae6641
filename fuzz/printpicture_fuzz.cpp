// Pictures handed to the print job: any bytes as the PNG picture of an in-memory stream, drawn into
// a PDF document written to memory, as the printout hands its rendered diagrams over. The job
// takes a sound PNG's compressed rows as they are and decodes anything else.
#include "fuzz_diagnostics.h"
#include "PLib/StorageIO.h"
#include "PPrint.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzdiagnostics::Silence();
    if (size > 1 << 20) return 0;
    std::unique_ptr<StorageIO> picture(StorageIO::Get(STORAGE_IO_MEMORY));
    std::unique_ptr<StorageIO> document(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!picture || !document || picture->Open("fuzz_picture.png", STORAGE_IO_WRITE) != 0 ||
        document->Open("fuzz_document.pdf", STORAGE_IO_WRITE) != 0)
        return 0;
    picture->Write(reinterpret_cast<const char*>(data), (unsigned)size);
    std::unique_ptr<PPrint> job(PPrint::Get(PPRINTER_PDF, document.get()));
    if (job) {
        job->NewPage();
        job->StartDrawing(0, 1000, 600);
        job->DrawImage(0, 0, picture.get(), 500, 300, false);
        job->StopDrawing();
        job->Print();
    }
    job.reset();
    picture->Close();
    document->Close();
    return 0;
}
