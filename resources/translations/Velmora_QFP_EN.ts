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
    <name>ModelViewController::MVC_View</name>
    <message>
        <source>Menu.File.Acqusition</source>
        <translation>Start Recovery</translation>
    </message>
    <message>
        <source>Menu.File.Acqusition.Tooltip</source>
        <translation>Start data recovery from the device</translation>
    </message>
    <message>
        <source>Menu.File.CaseInfo</source>
        <translation>Workspace Information</translation>
    </message>
    <message>
        <source>Menu.File.CaseInfo.Tooltip</source>
        <translation>View and edit workspace information</translation>
    </message>
    <message>
        <source>Menu.File.Open</source>
        <translation>Open Workspace...</translation>
    </message>
    <message>
        <source>Menu.File.Open.Tooltip</source>
        <translation>Open a previously created workspace</translation>
    </message>
    <message>
        <source>Menu.File.SaveAs.Tooltip</source>
        <translation>Rename the currently opened workspace</translation>
    </message>
    <message>
        <source>Menu.Help.HelpOpen.Message.AdobeAcrobatAbsent</source>
        <translation>The user manual "Quenfel Vazud Manual.pdf" cannot be opened: no application that opens PDF files is installed. Please install a PDF viewer and try again.</translation>
    </message>
    <message>
        <source>Menu.Help.HelpOpen.Message.Base</source>
        <translation>The user manual "Quenfel Vazud Manual.pdf" cannot be opened. The file may be missing or damaged.</translation>
    </message>
    <message>
        <source>Menu.Tools.ValidateCase</source>
        <translation>Validate Workspace...</translation>
    </message>
    <message>
        <source>Menu.Tools.ValidateCase.Tooltip</source>
        <translation>Validate Workspace</translation>
    </message>
    <message>
        <source>Validation.Result.Invalid</source>
        <translation>The workspace is invalid</translation>
    </message>
    <message>
        <source>Validation.Result.Valid</source>
        <translation>The workspace is valid</translation>
    </message>
</context>
<context>
    <name>ModelViewController::MVC_View_QFP</name>
    <message>
        <source>About.AboutText.Text</source>
        <translation>All logos and names used in Quenfel Vazud belong to their owners and are protected as their trademarks. Quenfel Vazud uses the 7-Zip library, which is distributed under the GNU LGPL.</translation>
    </message>
    <message>
        <source>About.ProductName.Text</source>
        <translation>Halvorn Quenfel Vazud</translation>
    </message>
    <message>
        <source>Acquisition.Import.CaseIsEmpty.Caption</source>
        <translation>Empty backup file</translation>
    </message>
    <message>
        <source>Acquisition.Import.CaseIsEmpty.Message</source>
        <translation>There is no available data in the selected backup file. Try selecting another backup file (by default, manifest.plist).</translation>
    </message>
    <message>
        <source>Application.Plugin.iPhoneImport.UnicodeNotSupported</source>
        <translation>The backup path must not contain Unicode symbols. Please make sure that the backup path &quot;%1&quot; contains only Latin characters.</translation>
    </message>
    <message>
        <source>Export.ExportText.Text</source>
        <translation>&lt;p&gt;Welcome to the Quenfel Vazud Export to Excel Wizard.&lt;/p&gt;&lt;p&gt;This wizard exports all data of the workspace to a Microsoft Excel spreadsheet.&lt;/p&gt;&lt;p&gt;Choose the workbook file to which the data will be exported, and click the Export button to start exporting.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Model.ChangeCaseFolderDialog.Title</source>
        <comment>Directory</comment>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Model.ChangeCaseFolderDialog.changePathButton</source>
        <translation>Change Default Path</translation>
    </message>
    <message>
        <source>Model.ChangeCaseFolderDialog.continueAcquisitionButton</source>
        <translation>Continue Acquisition</translation>
    </message>
    <message>
        <source>Model.QFP.Options.DefaultFolderForCases</source>
        <translation>Default folder for workspace</translation>
    </message>
    <message>
        <source>VelmoraKR.Error.Title</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>WelcomePage.StartAcquisitionLabel.Text</source>
        <translation>Start Recovery</translation>
    </message>
    <message>
        <source>WelcomePage.WelcomeText.Text</source>
        <translation>Welcome to Quenfel Vazud</translation>
    </message>
    <message>
        <source>WelcomePage.WelcomeTextBody.Text</source>
        <translation>&lt;p&gt;Quenfel Vazud recovers contacts, messages, call history, notes, pictures, multimedia and other data from Apple iPhone, iPad and iPod Touch devices.&lt;/p&gt;&lt;p&gt;There are two ways to start:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Recover the data directly from the connected phone: click Start Recovery.&lt;/li&gt;&lt;li&gt;Recover the data from the phone's backup files: click Start Import from iTunes Backup and choose the backup file (by default, manifest.plist).&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;For help, press F1 or open the Help menu.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>VKR.ApplicationName.Text</source>
        <translation>Quenfel Vazud</translation>
    </message>
</context>
<context>
    <name>VelmoraKR</name>
    <message>
        <source>VelmoraKR.Title</source>
        <translation>Halvorn Quenfel Vazud</translation>
    </message>
    <message>
        <source>VelmoraKR.page_Welcome_ProductName</source>
        <translation>Welcome to Quenfel Vazud</translation>
    </message>
    <message>
        <source>VelmoraKR.page_Welcome_Text</source>
        <translation>&lt;p&gt;Quenfel Vazud acquires data from Apple iPhone, iPad and iPod Touch devices.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Acquire data easily using the device autodetect feature&lt;/li&gt;&lt;li&gt;View the acquired data&lt;/li&gt;&lt;li&gt;Export acquired data&lt;/li&gt;&lt;li&gt;Perform searches&lt;/li&gt;&lt;li&gt;And more&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message>
        <source>VelmoraKR.labelOpenCase</source>
        <translation>Open Workspace</translation>
    </message>
    <message>
        <source>VelmoraKR.pushButtonOpenCase.ToolTip</source>
        <translation>Open the previously created Workspace</translation>
    </message>
    <message>
        <source>VelmoraKR.page_About_ProductName</source>
        <translation>Halvorn Quenfel Vazud</translation>
    </message>
    <message>
        <source>VelmoraKR.page_About_Text</source>
        <translation>All logos and names used in Quenfel Vazud belong to their owners and are protected as their trademarks.</translation>
    </message>
    <message>
        <source>VelmoraKR.page_Export_Text</source>
        <translation>&lt;p&gt;Welcome to the Quenfel Vazud Export to Excel Wizard.&lt;/p&gt;&lt;p&gt;This wizard allows you to export all data from the case to the Microsoft Excel spreadsheet document.&lt;/p&gt;&lt;p&gt;Choose the workbook file to which the data will be exported, and click on the Export button to start exporting.&lt;/p&gt;</translation>
    </message>
</context>
</TS>
