// Opening and reading step files so that no file, however large or strange
// (a fifo, a device, a folder), can block the scan or take more memory than
// a console has to spare.
#pragma once

#include <cstddef>
#include <string>

// A step file larger than this is left out whole: the biggest real charts
// are a few hundred kilobytes, and the console has 64 MB in all.
constexpr size_t StepFileByteCap = 4 * 1024 * 1024;

// Why a step or music file is not read.
enum class FileRefusal {
    None,
    Unopenable,  // missing, or may not be read
    NotRegular,  // a fifo, device, socket or folder stands in its place
    TooLarge,    // a step file larger than StepFileByteCap
    Empty,       // a step file of no bytes
};

// Opens path for reading without ever waiting (a fifo's open waits for a
// writer; O_NONBLOCK keeps it from that), then keeps it only when it is a
// regular file of at most cap bytes (any size when cap is 0) that is not
// empty, reads blocking from then on. The open descriptor, or -1 with
// refusal saying why; refusal is None with a descriptor.
int openBoundedFile(const std::string& path, size_t cap, FileRefusal& refusal);

// The refusal a music file at path meets (never TooLarge or Empty: the
// decoder has its own limits), opened as openBoundedFile opens and closed again.
FileRefusal musicFileRefusal(const std::string& path);

// Opens path as openBoundedFile does and reads it whole into text; a file
// that grows while it is read is cut at cap bytes.
FileRefusal readBoundedFile(const std::string& path, size_t cap, std::string& text);
