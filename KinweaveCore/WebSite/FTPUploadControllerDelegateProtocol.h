#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QString>

#include <functional>

// What an FTP upload reports. Every call arrives on the thread that owns the controller (the main
// thread), whichever thread transfers.
class FTPUploadControllerDelegateProtocol
{
public:
    virtual ~FTPUploadControllerDelegateProtocol() = default;
    virtual void uploadedBytes(quint64 uploaded, quint64 total) = 0;
    // The server's certificate is not trusted by the system. answer(true) trusts this one
    // certificate for the rest of the upload, answer(false) stops it; answer runs at most once.
    virtual void continueUploadForServerWithNotTrustedCertificate(
        const QString &server, std::function<void(bool)> answer) = 0;
    // A transfer failed on the way. answer(true) goes on with the file that failed, answer(false)
    // stops the upload.
    virtual void resumeUploadAfterError(const Message &error, std::function<void(bool)> answer) = 0;
    virtual void uploadFinishedIn(double seconds) = 0;
    virtual void uploadCanceled() = 0;
    virtual void uploadFailedWithError(const Message &error) = 0;
};
