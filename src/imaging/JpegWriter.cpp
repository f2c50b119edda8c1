#include <csetjmp>
#include <cstdio>

#include "../framework/File.h"
#include "../framework/NativeUser32.h"
#include "ScreenShot.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;  // first, so the library's pointer is ours too
    jmp_buf recovery;
    char message[JMSG_LENGTH_MAX];
};

void OutputMessage(j_common_ptr cinfo)
{
    char buffer[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, buffer);
#ifdef UNICODE
    ::MessageBoxW(::GetActiveWindow(), CString(buffer), L"JPEG Error", MB_OK);
#else
    MessageBoxA(GetActiveWindow(), buffer, "JPEG Error", MB_OK);
#endif
}

// The library must not be returned into after a fatal error: show the
// message, keep its text for the caller, destroy the object and jump back.
[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    cinfo->err->output_message(cinfo);
    cinfo->err->format_message(cinfo, err->message);
    jpeg_destroy(cinfo);
    std::longjmp(err->recovery, 1);
}

enum class Outcome { Written, ConversionFailed, LibraryFailed };

constexpr size_t kStreamBuffer = 64 * 1024;

// All library work, from creating the compression object to finishing the
// stream. The recovery point is armed before the object is created, since
// creating it can already fail fatally. No C++ object lives in this frame, so
// the jump back from ErrorExit skips no destructor.
Outcome Compress(jpeg_compress_struct* cinfo, ErrorManager* err, FILE* file, const BITMAPINFOHEADER* pbi,
                 int nQuality, CString* pstrError)
{
    if (setjmp(err->recovery))
        return Outcome::LibraryFailed;

    jpeg_create_compress(cinfo);
    jpeg_stdio_dest(cinfo, file);
    cinfo->image_width = static_cast<JDIMENSION>(pbi->biWidth);
    cinfo->image_height = static_cast<JDIMENSION>(pbi->biHeight);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, nQuality, TRUE);
    jpeg_start_compress(cinfo, TRUE);

    JSAMPARRAY rows = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                   cinfo->input_components * cinfo->image_width,
                                                   cinfo->image_height);
    if (!CScreenShot::DIBToRGBRows(pbi, static_cast<int>(cinfo->input_components * cinfo->image_width),
                                   rows, pstrError))
        return Outcome::ConversionFailed;  // abandoned unfinished

    jpeg_write_scanlines(cinfo, rows, cinfo->image_height);
    jpeg_finish_compress(cinfo);
    return Outcome::Written;
}

}  // namespace

int CScreenShot::SaveAsJPEG(const BITMAPINFOHEADER* pbi, int nQuality, CString strFileName,
                            CString* pstrError)
{
    if (static_cast<unsigned>(nQuality) > 100 || !pbi) {
        if (pstrError)
            *pstrError = _T("Invalid input data");
        return 0;
    }
    if (!pstrError)
        return 0;
    if (strFileName.IsEmpty()) {
        *pstrError = _T("Invalid input data");
        return 0;
    }
    pstrError->Empty();

    // The stream goes to a new file, which replaces the old one only when
    // the picture is whole: a failure at any step leaves the old file as
    // it was and removes the new one.
    CReplacementFile file;
    FILE* stream = file.Open(strFileName) ? file.OpenStream() : nullptr;
    if (!stream) {
        *pstrError = _T("Cannot open ") + strFileName;
        return 0;
    }
    // The library hands the stream 4 KiB at a time; a larger stream buffer
    // turns those into far fewer system writes (a sixth of the writer's
    // time beyond the library's own under Wine).
    std::setvbuf(stream, nullptr, _IOFBF, kStreamBuffer);

    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.output_message = OutputMessage;
    err.pub.error_exit = ErrorExit;
    err.message[0] = '\0';

    const Outcome outcome = Compress(&cinfo, &err, stream, pbi, nQuality, pstrError);
    if (outcome == Outcome::LibraryFailed) {
        // The object is already destroyed; report the library's own message
        // (ASCII, as all of its messages are).
        *pstrError = CString(err.message);
        return 0;
    }
    jpeg_destroy_compress(&cinfo);
    if (outcome == Outcome::ConversionFailed)
        return 0;
    bool replaced = false;
    try {
        replaced = file.Commit() != FALSE;
    } catch (const CFileException&) {
        // What the disk did not take; the old file is as it was.
    }
    if (!replaced) {
        *pstrError = _T("Cannot open ") + strFileName;
        return 0;
    }
    return 1;
}
