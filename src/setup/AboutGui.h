// CAboutGui: the console wizard's About page. In small print the console
// model, a notice line, the software release and one line per CAN module
// that has answered its provider (cable, steering or tilt module, video
// selector), rebuilt at every programmatic show; and a Save entry, usable
// while the USB stick is in, that writes the same text and the local date
// and time into a new file on the stick (about.txt, about(2).txt, ...).
//
// The file is created new and never through a link; a write or close that
// fails removes it again and shows the error popup, so no file is left that
// claims to hold the text. GUI thread only.
#pragma once

#include "providers/ThumbDriveWatcher.h"

#include <QWidget>

class CDetailDisplayWidget;
class CDeviceInfo;
class QEvent;
class QLabel;
class QShowEvent;

class CAboutGui : public QWidget {
    Q_OBJECT

public:
    explicit CAboutGui(QWidget* pclParent = nullptr);
    ~CAboutGui() override;

    // Model CR LF, notice CR LF, release CR LF CR LF, then the module lines.
    static QString clGetVersionText();
    // "<short name>: v<version><revision>" CR LF; empty for a module not present.
    static QString clFormatDeviceLine(const CDeviceInfo& rclInfo);
    // The bytes of the file: the text as Latin-1 (the notice sign one byte),
    // CR LF, the local "yyyy-MM-ddTHH:mm:ss", no line end.
    static QByteArray clGetFileBytes();

    // The Save entry's text.
    void vRetranslate();

    QLabel* pclGetVersionLabel() const { return m_pclVersionLabel; }
    CDetailDisplayWidget* pclGetSaveWidget() const { return m_pclSaveWidget; }

public slots:
    void vSaveVersionInfo();
    void vUpdateInfo();

protected:
    void showEvent(QShowEvent* pclEvent) override;
    void changeEvent(QEvent* pclEvent) override;

private:
    void vCreateVersionLabel();
    void vCreateSaveButton();
    // The bytes written to a new file at the path; false, with no file left, on any failure.
    static bool bWriteNewFile(const QString& clPath, const QByteArray& clBytes);

    QLabel* m_pclVersionLabel = nullptr;            // adopted by the layout
    CDetailDisplayWidget* m_pclSaveWidget = nullptr; // child
    CThumbDriveWatcher m_clThumbDriveWatcher;
};
