<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The texts in which this edition differs from common.ts; they replace the common ones. -->
<TS version="2.1" language="en">
<context>
    <name>ModelViewController::DialogsManager</name>
    <message>
        <source>Model.OpenCaseDialog.Title</source>
        <comment>Database</comment>
        <translation>Open Workspace</translation>
    </message>
    <message>
        <source>Model.SaveDataDialog.Title</source>
        <comment>Database</comment>
        <translation>Saving data</translation>
    </message>
</context>
<context>
    <name>ModelViewController::MVC_Constants</name>
    <message>
        <source>Application.Case</source>
        <translation>Workspace</translation>
    </message>
    <message>
        <source>Application.Options.DefaultFolderForCases</source>
        <translation>Workspace</translation>
    </message>
    <message>
        <source>Model.ChangeCaseFolderDilog.QuestionChangeDefaultFolderBeforeAcquisition</source>
        <translation>Data will be acquired to a workspace on a flash drive. Acquisition might be too slow. It's highly recommended to change a default path to a created case.</translation>
    </message>
    <message>
        <source>Model.SaveData.FileExtension</source>
        <translation>Korvath Workspace (*.kr)</translation>
    </message>
</context>
<context>
    <name>ModelViewController::MVC_Controller</name>
    <message>
        <source>Model.SavingDataDialog.Title</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Model.SavingDataDialog.Title</source>
        <comment>4</comment>
        <translation>Saving Data</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>VKR.ApplicationName.Text</source>
        <translation>Quenfel Vazud</translation>
    </message>
</context>
</TS>
