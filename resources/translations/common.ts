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
    <name>CaseInfoDialogWidget</name>
    <message>
        <source>CaseInfoDialogWidget.Title</source>
        <translation>Case Information</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.GeneralInfo.Title</source>
        <translation>General information</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Title</source>
        <translation>Examiner information</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.GeneralInfo.CaseNumber</source>
        <translation>Case Number:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.GeneralInfo.EvidenceNumber</source>
        <translation>Property/Evidence Number:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.GeneralInfo.Company</source>
        <translation>Company/Agency:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.GeneralInfo.DeviceInformation</source>
        <translation>Device Information/Notes:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Examiner</source>
        <translation>Examiner:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Address1</source>
        <translation>Address1:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Address2</source>
        <translation>Address2:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.City</source>
        <translation>City:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.State</source>
        <translation>State:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Zip</source>
        <translation>Zip:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Country</source>
        <translation>Country:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Phone</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Fax</source>
        <translation>Fax:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Email</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Notes</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Clear</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>CaseInfoDialogWidget.ExaminerInfo.Cancel</source>
        <translation>Cancel</translation>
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
    <name>ValidateDialog</name>
    <message>
        <source>ValidateDialog.Title</source>
        <translation>Validation</translation>
    </message>
    <message>
        <source>ValidateDialog.labelValidation</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>ValidateDialog.pushButtonValidateOk</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ValidateDialog.pushButtonValidateCancel</source>
        <translation>Cancel</translation>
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
