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
    <name>ModelViewController::MVC_View_KRBOX</name>
    <message>
        <source>MVC_View_KRBOX.Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>MVC_View_KRBOX.Save</source>
        <translation>Detecting a flash drive...
Please check that a flash drive is inserted and don&apos;t remove it.</translation>
    </message>
    <message>
        <source>MVC_View_KRBOX.Wait</source>
        <translation>Please, wait...</translation>
    </message>
    <message>
        <source>MVC_View_KRBOX.SavingCase</source>
        <translation>Saving case</translation>
    </message>
    <message>
        <source>MVC_View_KRBOX.SavingCaseSuccessfully</source>
        <translation>The case was saved successfully with a name
</translation>
    </message>
    <message>
        <source>MVC_View_KRBOX.DeleteCase.Confirmation.Title</source>
        <translation>Delete Case Confirmation</translation>
    </message>
    <message>
        <source>MVC_View_KRBOX.DeleteCase.Confirmation.Text</source>
        <translation>Do you really want to delete the case?</translation>
    </message>
    <message>
        <source>MVC_View_KRBOX.WaitCleaning</source>
        <translation>Please, wait while cleaning up the case...</translation>
    </message>
    <message>
        <source>MVC_View_KRBOX.CaseCleanup</source>
        <translation>Case clean up</translation>
    </message>
    <message>
        <source>MVC_View_KRBOX.ErrorCaseCleanup</source>
        <translation>An error occurred while trying to clean up the case.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>VKR.ApplicationName.Text</source>
        <translation>KR Box</translation>
    </message>
</context>
<context>
    <name>VelmoraKR</name>
    <message>
        <source>VelmoraKR.Title</source>
        <translation>Halvorn KR Box</translation>
    </message>
    <message>
        <source>VelmoraKR.page_Welcome_ProductName</source>
        <translation>Welcome to KR Box</translation>
    </message>
    <message>
        <source>VelmoraKR.page_Welcome_Text</source>
        <translation>&lt;p&gt;KR Box acquires data from phones of many makers, SIM card readers, Windows Mobile and Pocket PC devices, Palm Pre, RIM Blackberry, iPhone and Android devices.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Acquire data easily using the device autodetect feature&lt;/li&gt;&lt;li&gt;View the acquired data&lt;/li&gt;&lt;li&gt;And more&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>VelmoraKR.page_About_ProductName</source>
        <translation>Halvorn KR Box</translation>
    </message>
    <message>
        <source>VelmoraKR.page_About_Text</source>
        <translation>All logos and names used in KR Box belong to their owners and are protected as their trademarks.</translation>
    </message>
    <message>
        <source>VelmoraKR.page_Export_Text</source>
        <translation>&lt;p&gt;Welcome to the KR Box Export to Excel Wizard.&lt;/p&gt;&lt;p&gt;This wizard allows you to export all data from the case to the Microsoft Excel spreadsheet document.&lt;/p&gt;&lt;p&gt;Choose the workbook file to which the data will be exported, and click on the Export button to start exporting.&lt;/p&gt;</translation>
    </message>
</context>
</TS>
