<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Every key of every edition with its English text; an edition's own file holds only what differs. -->
<TS version="2.1" language="en">
<context>
    <name>ExportManager</name>
    <message>
        <source>ExportManager.Error.Aborted</source>
        <translation>Aborted by the user.</translation>
    </message>
    <message>
        <source>ExportManager.Error.Enexpected</source>
        <translation>An unexpected error occurred. Please send the files of the logs folder to Halvorn Corporation.</translation>
    </message>
    <message>
        <source>ExportManager.Error.Open</source>
        <translation>Error opening the Excel report.</translation>
    </message>
</context>
<context>
    <name>CustomTableModel</name>
    <message>
        <source>CustomTableModel.UnreadableRow</source>
        <translation>[UNREADABLE DATA]</translation>
    </message>
</context>
<context>
    <name>ModelViewController::MVC_Controller</name>
    <message>
        <source>Model.SavingDataDialog.Title</source>
        <translation>Saving Data</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>VKR.ApplicationName.Text</source>
        <translation>Velmora Korvath</translation>
    </message>
    <message>
        <source>VKR.ApplicationBlocked.Text</source>
        <translation>Another Halvorn tool is running. Please close it first and start the program again.</translation>
    </message>
</context>
<context>
    <name>CustomSplashForm</name>
    <message>
        <source>Label.VersionText</source>
        <translation>Version</translation>
    </message>
</context>
<context>
    <name>WaitDialogWidget</name>
    <message>
        <source>WaitDialogWidget.Title</source>
        <translation>Wait</translation>
    </message>
    <message>
        <source>WaitDialogWidget.Label</source>
        <translation>Please wait until the operation completes...</translation>
    </message>
</context>
<context>
    <name>PinPukDialogWidget</name>
    <message>
        <source>PinPukDialogWidget.PinTries</source>
        <translation>(%1 tries left)</translation>
    </message>
    <message>
        <source>PinPukDialogWidget.Title</source>
        <translation>Enter Code</translation>
    </message>
    <message>
        <source>PinPukDialogWidget.labelEnterPin</source>
        <translation>Enter PIN code:</translation>
    </message>
    <message>
        <source>PinPukDialogWidget.labelEnterPin_2</source>
        <translation>Enter new PIN code:</translation>
    </message>
    <message>
        <source>PinPukDialogWidget.labelEnterPuk</source>
        <translation>Enter PUK code:</translation>
    </message>
    <message>
        <source>PinPukDialogWidget.labelPinTries_2</source>
        <translation>(3 tries left)</translation>
    </message>
    <message>
        <source>PinPukDialogWidget.labelPukTries</source>
        <translation>(10 tries left)</translation>
    </message>
    <message>
        <source>PinPukDialogWidget.pushButtonCancelPin</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>PinPukDialogWidget.pushButtonCancelPuk</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>PinPukDialogWidget.pushButtonPinOk</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>PinPukDialogWidget.pushButtonPukOk</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PasswordDialogWidget</name>
    <message>
        <source>PasswordDialogWidget.Title</source>
        <translation>Enter Password</translation>
    </message>
    <message>
        <source>PasswordDialogWidget.labelDescription</source>
        <translation>WARNING: ALL device data will be LOST in case of entering wrong password on the last attempt.</translation>
    </message>
    <message>
        <source>PasswordDialogWidget.labelEnterPassword</source>
        <translation>Enter password:</translation>
    </message>
    <message>
        <source>PasswordDialogWidget.pushButtonCancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>PasswordDialogWidget.pushButtonOk</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
