#include "exchange/KmlDocumentFile.h"

#include <cerrno>

#include "exchange/ZipStream.h"
#include "platform/vcl/ReplacingFile.h"
#include "platform/vcl/SysError.h"

namespace {

// errno of the call that just failed; EIO when the call left none.
int LastError()
{
    return errno != 0 ? errno : EIO;
}

} // namespace

TKmlDocumentFile::TKmlDocumentFile(const String& path, const String& memberName)
    : FPath(path), FFile(std::make_unique<TReplacingFile>(path))
{
    if (!FFile->IsOpen()) {
        FError = LastError();
        return;
    }
    if (!memberName.empty())
        FZip = std::make_unique<TZipMemberStream>(memberName, [this](const char* data, std::size_t size) {
            errno = 0;
            if (FFile->Write(data, size))
                return true;
            FError = LastError();
            return false;
        });
}

TKmlDocumentFile::~TKmlDocumentFile() = default;

bool TKmlDocumentFile::IsOpen() const
{
    return FFile->IsOpen();
}

bool TKmlDocumentFile::Write(const String& piece)
{
    if (!FFile->IsOpen() || FError != 0 || TooLarge())
        return false;
    if (FZip)
        return FZip->Write(piece.data(), piece.size());
    errno = 0;
    if (FFile->Write(piece.data(), piece.size()))
        return true;
    FError = LastError();
    return false;
}

bool TKmlDocumentFile::Commit()
{
    if (!FFile->IsOpen() || FError != 0 || (FZip && !FZip->Finish()))
        return false;
    errno = 0;
    if (FFile->Commit())
        return true;
    FError = LastError();
    return false;
}

bool TKmlDocumentFile::TooLarge() const
{
    return FZip && FZip->TooLarge();
}

String TKmlDocumentFile::FailureText() const
{
    return KmlFileFailureText(FPath, FError, TooLarge());
}

String KmlFileFailureText(const String& path, int error, bool tooLarge)
{
    const String file = "Cannot create file \"" + path + "\"";
    if (tooLarge)
        return file + ": the archive would pass 4 GiB";
    return error != 0 ? file + ": " + SysErrorMessage(error) : file;
}
