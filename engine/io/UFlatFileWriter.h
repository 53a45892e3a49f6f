#pragma once
// A file writer that owns the open file: an older file of the same name is kept once as
// ".bak", and texts are written in the writer's encoding after its byte-order mark.

#include "engine/io/UFileWriter.h"

#include <QFile>
#include <memory>

class TFlatFileWriter : public TFileWriter
{
    QM_OBJECT(UFlatFileWriter, TFlatFileWriter)
public:
    TFlatFileWriter();
    ~TFlatFileWriter() override;

    // Raises EInOutError when the last bytes can not be written.
    void AfterWork() override { FinishFile(); }

    // Keeps an existing file as ".bak", starts the working file afresh and writes the
    // encoding's byte-order mark. Raises EInOutError naming the file when it cannot be
    // created or opened.
    void OpenFile();
    // Raises EInOutError when the file is not open or the write fails.
    void WriteText(const QString &text);
    // Writes what is buffered and closes; raises EInOutError naming the file when that
    // fails (a full disk shows here), the file being closed either way.
    void FinishFile();
    // Every write straight to the system, none held back: a file whose rows must survive the
    // process (the bad-row file), and that must end where a write failed, not get the rest
    // of a held-back row when it closes. Set before OpenFile.
    void SetUnbuffered(bool on) { m_unbuffered = on; }
    // The file keeps its place on the disk, and with it a lock held on it (the bad-row
    // file): the older content is copied to ".bak" and the file emptied, not renamed away.
    // Set before OpenFile.
    void SetKeepsPlace(bool on) { m_keepsPlace = on; }
    // Hands what is buffered to the system, and with sync waits until it is on the disk;
    // raises EInOutError naming the file and the system's reason when that fails.
    void FlushFile(bool sync);
    // Closes without a word: for a file given up after a failure.
    void CloseFile();
    bool IsFileOpen() const { return m_file != nullptr; }
    // The bytes of the text in the encoding, without byte-order mark.
    static QByteArray EncodeText(const QString &encoding, const QString &text);
    static QByteArray ByteOrderMark(const QString &encoding);

private:
    std::unique_ptr<QFile> m_file;
    bool m_unbuffered = false;
    bool m_keepsPlace = false;
};
