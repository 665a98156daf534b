<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The texts in which this edition differs from common.ts; they replace the common ones. -->
<TS version="2.1" language="en">
<context>
    <name>ModelViewController::DialogsManager</name>
    <message>
        <source>Model.SaveDataDialog.Title</source>
        <comment>Database</comment>
        <translation>Saving data</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>VKR.ApplicationName.Text</source>
        <translation>KR Box</translation>
    </message>
</context>
</TS>
