<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>RecordSheets</name>
    <message>
        <source>_RecordPictureSheet_Title</source>
        <translation>Take a Picture</translation>
    </message>
    <message>
        <source>_RecordVideoSheet_Title</source>
        <translation>Record a Video</translation>
    </message>
    <message>
        <source>_RecordAudioSheet_Title</source>
        <translation>Record Sound</translation>
    </message>
    <message>
        <source>_RecordPictureSheet_NoCameraFoundMessage</source>
        <translation>No camera was found.</translation>
    </message>
    <message>
        <source>_RecordPictureSheet_NoCameraFoundInformative</source>
        <translation>Connect a camera to this computer, or allow the program to use it, and try again.</translation>
    </message>
    <message>
        <source>_RecordVideoSheet_NoCameraFoundMessage</source>
        <translation>No camera was found.</translation>
    </message>
    <message>
        <source>_RecordVideoSheet_NoCameraFoundInformative</source>
        <translation>Connect a camera to this computer, or allow the program to use it, and try again.</translation>
    </message>
    <message>
        <source>_RecordAudioSheet_NoMicrophonFoundMessage</source>
        <translation>No microphone was found.</translation>
    </message>
    <message>
        <source>_RecordAudioSheet_NoMicrophonFoundInformative</source>
        <translation>Connect a microphone to this computer, or allow the program to use it, and try again.</translation>
    </message>
    <message>
        <source>_RecordPictureSheet_NewPictureTitle</source>
        <translation>New Picture</translation>
    </message>
    <message>
        <source>_RecordVideoSheet_NewRecordingTitle</source>
        <translation>New Video Recording</translation>
    </message>
    <message>
        <source>_RecordAudioSheet_NewRecordingTitle</source>
        <translation>New Sound Recording</translation>
    </message>
    <message>
        <source>_RecordSheets_RecordButton</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>_RecordPictureSheet_TakeSnapshotButton</source>
        <translation>Take Picture</translation>
    </message>
    <message>
        <source>_RecordPictureSheet_DiscardButton</source>
        <translation>Take Again</translation>
    </message>
    <message>
        <source>_RecordAudioSheet_RecordingFailedMessage</source>
        <translation>The sound recording could not be kept.</translation>
    </message>
    <message>
        <source>_RecordVideoSheet_RecordingFailedMessage</source>
        <translation>The video recording could not be kept.</translation>
    </message>
</context>
</TS>
