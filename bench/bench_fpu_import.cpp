/*
 * Times the import of one file through runImportBench, which calls the lambda before starting its
 * clock.
 */
#include "BenchImport.h"

#include "import/TProgress.h"

int main(int argc, char** argv)
{
    return runImportBench(argc, argv, "bench_fpu_import FILE [--keep DBPATH]", [](const QString& file) {
        auto worker = std::make_unique<UProgress::TMyThread>();
        worker->setFilePath(file);
        return std::unique_ptr<importing::ImportThread>(std::move(worker));
    });
}
