<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Every key of every edition with its English text; an edition's own file holds only what differs. -->
<TS version="2.1" language="en">
    <context>
        <name>BookmarkTableWidget</name>
        <message>
            <source>Menu.View</source>
            <translation>View</translation>
        </message>
        <message>
            <source>Menu.View.Tooltip</source>
            <translation>Show data associated with this bookmark</translation>
        </message>
        <message>
            <source>Menu.Edit</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>Menu.Edit.Tooltip</source>
            <translation>Edit bookmark</translation>
        </message>
        <message>
            <source>Menu.Delete</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>Menu.Delete.Tooltip</source>
            <translation>Delete current item</translation>
        </message>
        <message>
            <source>Menu.DeleteAll</source>
            <translation>Delete All</translation>
        </message>
        <message>
            <source>Menu.DeleteAll.Tooltip</source>
            <translation>Delete all bookmarks</translation>
        </message>
        <message>
            <source>DeletingBookmarksDialog.Title</source>
            <comment>Bookmarks</comment>
            <translation>Deleting Bookmarks</translation>
        </message>
        <message>
            <source>QuestionDeleteAllBookmarks</source>
            <translation>Do you really want to delete all bookmarks?</translation>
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
        <name>CustomSplashForm</name>
        <message>
            <source>Label.VersionText</source>
            <translation>Version</translation>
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
        <name>EditBookmarkDialogWidget</name>
        <message>
            <source>EditBookmarkDialogWidget.Title</source>
            <translation>Add Bookmark</translation>
        </message>
        <message>
            <source>EditBookmarkDialogWidget.labelShortDescription</source>
            <translation>Short Description:</translation>
        </message>
        <message>
            <source>EditBookmarkDialogWidget.labelDetailedDescription</source>
            <translation>Detailed Description:</translation>
        </message>
        <message>
            <source>EditBookmarkDialogWidget.labelBookmarkItem</source>
            <translation>Bookmarked item:</translation>
        </message>
        <message>
            <source>EditBookmarkDialogWidget.pushButtonSave</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>EditBookmarkDialogWidget.pushButtonCancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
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
        <message>
            <source>ExportManager.Error.NoDestination</source>
            <translation>No file is chosen for the workbook. Choose one with Browse.</translation>
        </message>
        <message>
            <source>ExportManager.Error.NotAFile</source>
            <translation>%1 is not a file that a workbook can be written to. Choose another file.</translation>
        </message>
        <message>
            <source>ExportManager.Error.FileNotWritable</source>
            <translation>The file %1 cannot be written. Choose another file.</translation>
        </message>
        <message>
            <source>ExportManager.Error.FolderMissing</source>
            <translation>The folder %1 does not exist. Choose another file.</translation>
        </message>
        <message>
            <source>ExportManager.Error.FolderNotWritable</source>
            <translation>The folder %1 cannot be written. Choose another file.</translation>
        </message>
    </context>
    <context>
        <name>GoogleMapsView</name>
        <message>
            <source>View.Error.GoogleEarthNotInstalled</source>
            <translation>The map component is missing, so the map cannot be shown. Install it and restart the program.</translation>
        </message>
        <message>
            <source>View.Error.GoogleEarthUnknownError</source>
            <translation>The map component could not be started. See the log for details.</translation>
        </message>
        <message>
            <source>View.Error.GoogleEarthRunning.Title</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>View.Error.GoogleEarthRunning.Text</source>
            <translation>The map component is in use by another program. Close that program and open the map again.</translation>
        </message>
    </context>
    <context>
        <name>ModelViewController::DialogsManager</name>
        <message>
            <source>MVC_View_QFP.Open</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>Model.OpenCaseDialog.Title</source>
            <comment>Database</comment>
            <translation>Open Case</translation>
        </message>
        <message>
            <source>Model.SaveDataDialog.Title</source>
            <comment>Database</comment>
            <translation>Save As</translation>
        </message>
        <message>
            <source>Options.BrowseExistingDirectory.DialogTitle</source>
            <comment>Options</comment>
            <translation>Browse</translation>
        </message>
    </context>
    <context>
        <name>ModelViewController::MVC_Constants</name>
        <message>
            <source>Model.SaveData.FileExtension</source>
            <translation>Korvath Case (*.kr)</translation>
        </message>
        <message>
            <source>Model.SaveDataDilog.QuestionSaveData</source>
            <translation>Acquired data are not saved. Do you want to save data?</translation>
        </message>
        <message>
            <source>Model.SaveDataDilog.QuestionSaveDataBeforeClose</source>
            <translation>Do you want to save acquired data before closing?</translation>
        </message>
        <message>
            <source>Model.OpenCaseDataDilog.QuestionCloseCaseBeforeNewOperation</source>
            <translation>The current case will be closed. Do you want to continue?</translation>
        </message>
        <message>
            <source>Model.ChangeCaseFolderDilog.QuestionChangeDefaultFolderBeforeAcquisition</source>
            <translation>Data will be acquired to a case on a removable drive. Acquisition might be too slow. It's highly recommended to change the default folder for cases.</translation>
        </message>
        <message>
            <source>Model.NeedUpdate.TK</source>
            <translation>Do you want to check for updates?</translation>
        </message>
        <message>
            <source>Model.OpenCase.NotShowThisMessageAgain</source>
            <translation>Do not show this message again</translation>
        </message>
        <message>
            <source>Model.Search.WordListFileExtension</source>
            <translation>Text File (*.txt)</translation>
        </message>
        <message>
            <source>Feature.CallHistory</source>
            <translation>Call History</translation>
        </message>
        <message>
            <source>Feature.Contacts</source>
            <translation>Contacts</translation>
        </message>
        <message>
            <source>Feature.Messages</source>
            <translation>Messages</translation>
        </message>
        <message>
            <source>Feature.Organizer</source>
            <translation>Organizer</translation>
        </message>
        <message>
            <source>Feature.OtherData</source>
            <translation>Other Data</translation>
        </message>
        <message>
            <source>Feature.InternetData</source>
            <translation>Internet Data</translation>
        </message>
        <message>
            <source>Feature.RecoveredData</source>
            <translation>Recovered Data</translation>
        </message>
        <message>
            <source>Feature.Graphics</source>
            <translation>Graphics</translation>
        </message>
        <message>
            <source>Feature.Multimedia</source>
            <translation>Multimedia</translation>
        </message>
        <message>
            <source>Feature.TrackingHistory</source>
            <translation>Tracking History</translation>
        </message>
        <message>
            <source>Feature.Skype</source>
            <translation>Skype</translation>
        </message>
        <message>
            <source>Application.Case</source>
            <translation>Case</translation>
        </message>
        <message>
            <source>Application.Options.DefaultFolderForCases</source>
            <translation>not implemented</translation>
        </message>
        <message>
            <source>Acquisition.Completed.WithErrors</source>
            <translation>Acquisition completed with errors</translation>
        </message>
        <message>
            <source>Acquisition.Completed.ErrorText</source>
            <translation>Some features were not parsed</translation>
        </message>
        <message>
            <source>Plugin.Action.SavingData</source>
            <translation>Saving data...</translation>
        </message>
        <message>
            <source>Plugin.Option.DeletedData</source>
            <translation>Deleted data</translation>
        </message>
        <message>
            <source>Plugin.Error.UnableToRemovePassword</source>
            <translation>Unable to remove the password from the device.</translation>
        </message>
        <message>
            <source>Plugin.Error.AcquisitionNotSupportedForAndroidGreater23</source>
            <translation>Acquisition is not supported for devices with Android later than 2.3.</translation>
        </message>
        <message>
            <source>Plugin.Error.IOError</source>
            <translation>Input/output error.</translation>
        </message>
        <message>
            <source>Plugin.Error.DetectingDevices</source>
            <translation>Error detecting devices.</translation>
        </message>
        <message>
            <source>Plugin.Error.Connection</source>
            <translation>Cannot connect to the device.</translation>
        </message>
        <message>
            <source>Plugin.Error.GettingMemoryRegion</source>
            <translation>Error getting the memory region.</translation>
        </message>
        <message>
            <source>Plugin.Error.Initialize</source>
            <translation>Initialization error.</translation>
        </message>
        <message>
            <source>Plugin.Error.Deinitialize</source>
            <translation>Deinitialization error.</translation>
        </message>
        <message>
            <source>Plugin.Error.InitializeModem</source>
            <translation>Error initializing the modem.</translation>
        </message>
        <message>
            <source>Plugin.Error.SwitchFlashStrap</source>
            <translation>Cannot switch the device to flash mode.</translation>
        </message>
        <message>
            <source>Plugin.Error.SwitchDirect</source>
            <translation>Cannot switch the device to direct mode.</translation>
        </message>
        <message>
            <source>Plugin.Error.Unsupported</source>
            <translation>The operation is not supported by the device.</translation>
        </message>
        <message>
            <source>Plugin.Error.ReadFirmware</source>
            <translation>Error reading the firmware.</translation>
        </message>
        <message>
            <source>Plugin.Error.PhonebookItem</source>
            <translation>Error reading a phonebook entry.</translation>
        </message>
        <message>
            <source>Plugin.Error.MemoryInfo</source>
            <translation>Error reading the memory information.</translation>
        </message>
        <message>
            <source>Plugin.Error.Contacts</source>
            <translation>Error reading contacts.</translation>
        </message>
        <message>
            <source>Plugin.Error.ReadLogs</source>
            <translation>Error reading logs.</translation>
        </message>
        <message>
            <source>Plugin.Error.ReadTodo</source>
            <translation>Error reading the to-do list.</translation>
        </message>
        <message>
            <source>Plugin.Error.Calendar</source>
            <translation>Error reading the calendar.</translation>
        </message>
        <message>
            <source>Plugin.Error.ParseData</source>
            <translation>Error parsing data.</translation>
        </message>
        <message>
            <source>Plugin.Error.SMSItem</source>
            <translation>Error reading an SMS.</translation>
        </message>
        <message>
            <source>Plugin.Error.CalllogsItem</source>
            <translation>Error reading a call log entry.</translation>
        </message>
        <message>
            <source>Plugin.Error.DatebookItem</source>
            <translation>Error reading a datebook entry.</translation>
        </message>
        <message>
            <source>Plugin.Error.ConnectionBroken</source>
            <translation>The connection to the device was broken.</translation>
        </message>
        <message>
            <source>Plugin.Error.Success</source>
            <translation>Operation success</translation>
        </message>
        <message>
            <source>Plugin.Error.UnsupportedConnection</source>
            <translation>The connection type is not supported.</translation>
        </message>
        <message>
            <source>Plugin.Error.DisConnection</source>
            <translation>Error disconnecting from the device.</translation>
        </message>
        <message>
            <source>Plugin.Error.FileSystem</source>
            <translation>Error reading the file system.</translation>
        </message>
        <message>
            <source>Plugin.Error.Properties</source>
            <translation>Error reading the device properties.</translation>
        </message>
        <message>
            <source>Plugin.Error.Mailbox</source>
            <translation>Error reading the mailbox.</translation>
        </message>
        <message>
            <source>Plugin.Error.P2KNotFound</source>
            <translation>The P2K interface of the device was not found.</translation>
        </message>
        <message>
            <source>Plugin.Error.InitializeRapi</source>
            <translation>Error initializing the connection to the Windows Mobile device.</translation>
        </message>
        <message>
            <source>Plugin.Error.UnexpectedAnswer</source>
            <translation>The device gave an unexpected answer.</translation>
        </message>
        <message>
            <source>Plugin.Error.AccessDenied</source>
            <translation>Access denied.</translation>
        </message>
        <message>
            <source>Plugin.Error.Internal</source>
            <translation>Internal error.</translation>
        </message>
        <message>
            <source>Plugin.Error.PortLocked</source>
            <translation>The port is used by another program.</translation>
        </message>
        <message>
            <source>Plugin.Error.PasswordProtected</source>
            <translation>The device is password-protected</translation>
        </message>
        <message>
            <source>Plugin.Error.FileIsEncrypted</source>
            <translation>The file is encrypted.</translation>
        </message>
        <message>
            <source>Plugin.Error.NotAllFilesAcquired</source>
            <translation>Not all files were acquired.</translation>
        </message>
        <message>
            <source>Plugin.Error.ResponsePending</source>
            <translation>Please unlock the device and tap Trust to trust this computer.</translation>
        </message>
        <message>
            <source>Plugin.Advice.SendLogs</source>
            <translation>Please send the files of the logs folder to Halvorn Corporation.</translation>
        </message>
        <message>
            <source>Plugin.Advice.CheckCable</source>
            <translation>Check the cable.</translation>
        </message>
        <message>
            <source>Plugin.Advice.CheckConnection</source>
            <translation>Check the connection to the device.</translation>
        </message>
        <message>
            <source>Plugin.Advice.CardAbsent</source>
            <translation>Check that the card is inserted.</translation>
        </message>
        <message>
            <source>Plugin.Advice.NotReady</source>
            <translation>The device is not ready. Wait a moment and try again.</translation>
        </message>
        <message>
            <source>Plugin.Advice.None</source>
            <translation>None</translation>
        </message>
        <message>
            <source>Plugin.Advice.ChangeConnection</source>
            <translation>Try another connection type.</translation>
        </message>
        <message>
            <source>Plugin.Advice.ReTry</source>
            <translation>Try again.</translation>
        </message>
        <message>
            <source>Plugin.Advice.RebootReTry</source>
            <translation>Restart the device and try again.</translation>
        </message>
        <message>
            <source>Plugin.Advice.RechargeOrInstallDrivers</source>
            <translation>Recharge the device or install its drivers.</translation>
        </message>
        <message>
            <source>Plugin.Advice.CheckFreeSpace</source>
            <translation>Check that you have enough disk space.</translation>
        </message>
        <message>
            <source>Plugin.Advice.AccessDenied</source>
            <translation>Check that you have the rights to access the device.</translation>
        </message>
        <message>
            <source>Plugin.Advice.CheckPort</source>
            <translation>Check that no other program uses the port.</translation>
        </message>
        <message>
            <source>Plugin.Advice.ReinstallItunes</source>
            <translation>Reinstall the Apple device support.</translation>
        </message>
        <message>
            <source>Plugin.Advice.DisableEncryptFeature</source>
            <translation>Turn off the backup encryption on the device and try again.</translation>
        </message>
        <message>
            <source>Plugin.Action.ImportBlackberryBackupFile</source>
            <translation>Importing the Blackberry backup file...</translation>
        </message>
        <message>
            <source>Plugin.Action.DetectingDevices</source>
            <translation>Detecting devices...</translation>
        </message>
        <message>
            <source>Plugin.Action.Connect</source>
            <translation>Connecting...</translation>
        </message>
        <message>
            <source>Plugin.Action.WriteDatabase</source>
            <translation>Writing to database</translation>
        </message>
        <message>
            <source>Plugin.Action.Disconnect</source>
            <translation>Disconnecting...</translation>
        </message>
        <message>
            <source>Plugin.Action.IrDA</source>
            <translation>Connecting through IrDA...</translation>
        </message>
        <message>
            <source>Plugin.Action.BlueTooth</source>
            <translation>Connecting through Bluetooth...</translation>
        </message>
        <message>
            <source>Plugin.Action.Properties</source>
            <translation>Reading properties...</translation>
        </message>
        <message>
            <source>Plugin.Action.Properties.NoDots</source>
            <translation>Reading properties</translation>
        </message>
        <message>
            <source>Plugin.Action.Features</source>
            <translation>Reading features...</translation>
        </message>
        <message>
            <source>Plugin.Action.MemoryImage</source>
            <translation>Reading the memory image...</translation>
        </message>
        <message>
            <source>Plugin.Action.BackupFiles</source>
            <translation>Reading backup files...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadRAM</source>
            <translation>Reading RAM...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadFlex</source>
            <translation>Reading flex files...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadFS</source>
            <translation>Reading the file system...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadDump</source>
            <translation>Reading the dump...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadPhonebook</source>
            <translation>Reading the phonebook...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadPhonebook.NoDots</source>
            <translation>Reading the phonebook</translation>
        </message>
        <message>
            <source>Plugin.Action.AcquirePhonebook</source>
            <translation>Acquiring the phonebook...</translation>
        </message>
        <message>
            <source>Plugin.Action.AcquirePhonebookEntries</source>
            <translation>Acquiring phonebook entries...</translation>
        </message>
        <message>
            <source>Plugin.Action.AcquirePhonebookNumbers</source>
            <translation>Acquiring phonebook numbers...</translation>
        </message>
        <message>
            <source>Plugin.Action.AcquirePhonebookGroups</source>
            <translation>Acquiring phonebook groups...</translation>
        </message>
        <message>
            <source>Plugin.Action.ParsePhonebook</source>
            <translation>Parsing the phonebook...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadCalllogs</source>
            <translation>Reading call logs...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadCalllogs.Nodots</source>
            <translation>Reading call logs</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadContacts</source>
            <translation>Reading contacts...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadLogs</source>
            <translation>Reading logs...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadSMS</source>
            <translation>Reading SMS history...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadSMS.NoDots</source>
            <translation>Reading SMS history</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadSMSFolders</source>
            <translation>Reading SMS folders...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadToDoList</source>
            <translation>Reading the to-do list...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadToDoList.NoDots</source>
            <translation>Reading the to-do list</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadCalendar</source>
            <translation>Reading the calendar...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadCalendar.NoDots</source>
            <translation>Reading the calendar</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadSimFileSystem</source>
            <translation>Reading the SIM file system...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadFileSystem</source>
            <translation>Reading the file system...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadFileSystem.NoDots</source>
            <translation>Reading the file system</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadDatabases</source>
            <translation>Reading databases...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadLogicalImage</source>
            <translation>Reading the logical image...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadMemoryImage</source>
            <translation>Reading the memory image...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadGPRSPoints</source>
            <translation>Reading GPRS access points...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadGPRSPoints.NoDots</source>
            <translation>Reading GPRS access points</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadWAP</source>
            <translation>Reading WAP settings...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadWAP.NoDots</source>
            <translation>Reading WAP settings</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadLogos</source>
            <translation>Reading logos...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadLogos.NoDots</source>
            <translation>Reading logos</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadProfiles</source>
            <translation>Reading profiles...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadProfiles.NoDots</source>
            <translation>Reading profiles</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadPermanentMemory</source>
            <translation>Reading the permanent memory...</translation>
        </message>
        <message>
            <source>Plugin.Action.Acquisition</source>
            <translation>Acquisition...</translation>
        </message>
        <message>
            <source>Plugin.Action.Importing</source>
            <translation>Importing...</translation>
        </message>
        <message>
            <source>Plugin.Action.CreateService</source>
            <translation>Creating the service...</translation>
        </message>
        <message>
            <source>Plugin.Action.ServiceRequest</source>
            <translation>Sending the service request...</translation>
        </message>
        <message>
            <source>Plugin.Action.Parsing</source>
            <translation>Parsing...</translation>
        </message>
        <message>
            <source>Plugin.Action.ParsingIPhoneBackup</source>
            <translation>Parsing the iPhone backup...</translation>
        </message>
        <message>
            <source>Plugin.Action.MailBox</source>
            <translation>Reading the mailbox...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadDatebook</source>
            <translation>Reading the datebook...</translation>
        </message>
        <message>
            <source>Plugin.Action.Initialization</source>
            <translation>Initialization...</translation>
        </message>
        <message>
            <source>Plugin.Action.Deinitialization</source>
            <translation>Deinitialization...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadIMSI</source>
            <translation>Reading the IMSI...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadADN</source>
            <translation>Reading abbreviated dialling numbers...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadEXT1</source>
            <translation>Reading extension records...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadSDN</source>
            <translation>Reading service dialling numbers...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadFDN</source>
            <translation>Reading fixed dialling numbers...</translation>
        </message>
        <message>
            <source>Plugin.Action.ReadLDN</source>
            <translation>Reading last dialled numbers...</translation>
        </message>
        <message>
            <source>Plugin.Error.LoadAppleModule</source>
            <translation>Cannot load the Apple device support module.</translation>
        </message>
        <message>
            <source>Plugin.Advice.LoadAppleModule</source>
            <translation>Install the Apple device support and try again.</translation>
        </message>
        <message>
            <source>Plugin.FileFilter.BlackberryBackup</source>
            <translation>Blackberry Backup files (*.ipd;*.bbb)|*.ipd;*.bbb</translation>
        </message>
        <message>
            <source>Application.Plugin.FileSystem.ParsingFiles</source>
            <translation>Parsing files...</translation>
        </message>
        <message>
            <source>Application.Plugin.UnlockDevice</source>
            <translation>Please unlock the device.</translation>
        </message>
        <message>
            <source>Application.Plugin.iPhone.HelpMessage.QuickTimeIsOld.WithAdvice</source>
            <translation>The installed QuickTime is too old. Please install the latest version and try again.</translation>
        </message>
        <message>
            <source>Application.Plugin.iPhone.HelpMessage.AppleMobileDeviceSupportIsOld.WithAdvice</source>
            <translation>The installed Apple Mobile Device Support is too old. Please install the latest version and try again.</translation>
        </message>
        <message>
            <source>Application.Plugin.iPhone.HelpMessage.AppleApplicationSupportIsOld.WithAdvice</source>
            <translation>The installed Apple Application Support is too old. Please install the latest version and try again.</translation>
        </message>
        <message>
            <source>Application.Plugin.iPhone.HelpMessage.QuickTimeIsOld</source>
            <translation>The installed QuickTime is too old.</translation>
        </message>
        <message>
            <source>Application.Plugin.iPhone.HelpMessage.AppleMobileDeviceSupportIsOld</source>
            <translation>The installed Apple Mobile Device Support is too old.</translation>
        </message>
        <message>
            <source>Application.Plugin.iPhone.HelpMessage.AppleApplicationSupportIsOld</source>
            <translation>The installed Apple Application Support is too old.</translation>
        </message>
        <message>
            <source>Application.Plugin.iPhone.ConnectionEstablished</source>
            <translation>Connection to the device is established.</translation>
        </message>
        <message>
            <source>Application.Plugin.iPhoneImport.UnicodeNotSupported</source>
            <translation>The backup path contains characters that are not supported. Please move the backup to a folder with a Latin name.</translation>
        </message>
        <message>
            <source>WizardImport.PasswordPrompt.Text</source>
            <translation>The backup is encrypted. Please enter the password</translation>
        </message>
        <message>
            <source>Plugin.Import.WrongPassword</source>
            <translation>Cannot decrypt the backup</translation>
        </message>
        <message>
            <source>Plugin.Import.TryRenterPassword</source>
            <translation>Please enter the password again.</translation>
        </message>
        <message>
            <source>Application.Plugin.Android.RemoveScreenPass</source>
            <translation>Please remove the screen lock of the device and try again.</translation>
        </message>
        <message>
            <source>Application.Plugin.PreAcquisitionOptions.ShortDescription</source>
            <translation>Choose the options of the acquisition.</translation>
        </message>
        <message>
            <source>Application.Plugin.PreAcquisitionOptions.Title</source>
            <translation>Acquisition Options</translation>
        </message>
        <message>
            <source>Application.Plugin.Android.DeviceConnecting</source>
            <translation>Connecting to the device...</translation>
        </message>
        <message>
            <source>Application.Plugin.Android.Connecting</source>
            <translation>Connecting...</translation>
        </message>
        <message>
            <source>Application.Plugin.Android.Installing</source>
            <translation>Installing the acquisition agent on the device...</translation>
        </message>
        <message>
            <source>Application.Plugin.Android.Launching</source>
            <translation>Launching the acquisition agent...</translation>
        </message>
        <message>
            <source>Application.Plugin.Android.Reconnecting</source>
            <translation>Reconnecting...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.URL.Acquiring</source>
            <translation>Acquiring browser history...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.URL.Parsing</source>
            <translation>Parsing browser history...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.URL.Saving</source>
            <translation>Saving browser history...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Search.Acquiring</source>
            <translation>Acquiring search history...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Search.Parsing</source>
            <translation>Parsing search history...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Search.Saving</source>
            <translation>Saving search history...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Browser.Acquiring</source>
            <translation>Acquiring browser data...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Browser.Failed.LockResource</source>
            <translation>Cannot lock the browser data on the device.</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Calendar.Acquiring</source>
            <translation>Acquiring calendar...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Calendar.AcquiringList</source>
            <translation>Acquiring the list of calendars...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Calendar.ParsingList</source>
            <translation>Parsing the list of calendars...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Events.Acquiring</source>
            <translation>Acquiring calendar events...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Events.Parsing</source>
            <translation>Parsing calendar events...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Calendar.Saving</source>
            <translation>Saving calendar...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Call.Acquire</source>
            <translation>Acquiring call history...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Call.Acquiring</source>
            <translation>Acquiring call history...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Call.Parsing</source>
            <translation>Parsing call history...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Call.Saving</source>
            <translation>Saving call history...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Contact.Parsing</source>
            <translation>Parsing contacts...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Contact.Acquiring</source>
            <translation>Acquiring contacts...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Contact.Acquire</source>
            <translation>Acquiring contacts...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Contact.Photo.Acquiring</source>
            <translation>Acquiring contact photos...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Contact.Saving</source>
            <translation>Saving contacts...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Audio.Acquiring</source>
            <translation>Acquiring audio files...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Audio.Parsing</source>
            <translation>Parsing audio files...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Audio.Saving</source>
            <translation>Saving audio files...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Video.Acquiring</source>
            <translation>Acquiring video files...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Video.Parsing</source>
            <translation>Parsing video files...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Video.Saving</source>
            <translation>Saving video files...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Image.Acquiring</source>
            <translation>Acquiring images...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Image.Parsing</source>
            <translation>Parsing images...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Image.Saving</source>
            <translation>Saving images...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Media.Acquiring</source>
            <translation>Acquiring media files...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.MMS.Acquiring</source>
            <translation>Acquiring MMS...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.MMS.Parsing</source>
            <translation>Parsing MMS...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.MMS.Contents.Acquiring</source>
            <translation>Acquiring MMS contents...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.MMS.Saving</source>
            <translation>Saving MMS...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.MMS.AcquiringDevice</source>
            <translation>Acquiring MMS from the device...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Property.AcquiringDevice</source>
            <translation>Acquiring device properties from the device...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Property.Acquiring</source>
            <translation>Acquiring device properties...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Property.Parsing</source>
            <translation>Parsing device properties...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Setting.AcquiringDevice</source>
            <translation>Acquiring settings from the device...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Setting.Acquiring</source>
            <translation>Acquiring settings...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Setting.Parsing</source>
            <translation>Parsing settings...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.Setting.Saving</source>
            <translation>Saving settings...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.SMS.Acquiring</source>
            <translation>Acquiring SMS...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.SMS.Parsing</source>
            <translation>Parsing SMS...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.SMS.Saving</source>
            <translation>Saving SMS...</translation>
        </message>
        <message>
            <source>Application.Plugin.AndroidLogical.SMS.AcquiringDevice</source>
            <translation>Acquiring SMS from the device...</translation>
        </message>
        <message>
            <source>Application.Plugin.Android.Backup.Caption</source>
            <translation>Backup</translation>
        </message>
        <message>
            <source>Application.Plugin.Android.Backup.Message</source>
            <translation>Please unlock the device and confirm the backup on its screen. Do not enter a password.</translation>
        </message>
        <message>
            <source>Application.Plugin.Android.Restore.Caption</source>
            <translation>Restore</translation>
        </message>
        <message>
            <source>Application.Plugin.Android.Restore.Message</source>
            <translation>Please unlock the device and confirm the restore on its screen.</translation>
        </message>
        <message>
            <source>Acquisition.Sealing.Topic</source>
            <translation>Sealing the case</translation>
        </message>
        <message>
            <source>Acquisition.Sealing.Progress</source>
            <translation>The acquired data is being hashed, so that a validation can later show that the case is unchanged. Please wait.</translation>
        </message>
    </context>
    <context>
        <name>ModelViewController::MVC_Controller</name>
        <message>
            <source>Model.SavingDataDialog.Title</source>
            <translation>Saving Data</translation>
        </message>
        <message>
            <source>Controller.SaveCase.PleaseWaitText</source>
            <translation>Please wait...</translation>
        </message>
        <message>
            <source>Model.Error.CanNotOpen.Text</source>
            <translation>The case cannot be opened from this location.</translation>
        </message>
        <message>
            <source>Model.Error.InvalidPath.Text</source>
            <comment>1</comment>
            <translation>Cases cannot be opened from a network path. Copy the case to a local disk and open it from there.</translation>
        </message>
        <message>
            <source>Model.Error.InvalidPath.Text</source>
            <comment>2</comment>
            <translation>Cases cannot be saved to a network path. Choose a folder on a local disk.</translation>
        </message>
        <message>
            <source>Model.Error.InvalidPath.Title</source>
            <comment>1</comment>
            <translation>Invalid Path</translation>
        </message>
        <message>
            <source>Model.Error.InvalidPath.Title</source>
            <comment>2</comment>
            <translation>Invalid Path</translation>
        </message>
        <message>
            <source>Model.Error.InvalidVolumeOpen.Text</source>
            <translation>The path of this case contains characters that can be used only on a disk that supports symbolic links. Move the case to a folder whose path has only Latin characters and open it again.</translation>
        </message>
        <message>
            <source>Model.Error.InvalidVolumeSave.Text</source>
            <translation>The chosen path contains characters that can be used only on a disk that supports symbolic links. Choose a folder whose path has only Latin characters.</translation>
        </message>
        <message>
            <source>Model.Error.LongFullPath.Text</source>
            <translation>The chosen path is too long. Choose a shorter name or a folder closer to the root of the disk.</translation>
        </message>
        <message>
            <source>Model.Error.Title</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Model.Error.UnicodeCaseNotSupported.Message</source>
            <translation>Paths with characters outside the Latin alphabet are not supported on this system. Choose a path with only Latin characters.</translation>
        </message>
        <message>
            <source>Model.OpenCaseDialog.Title</source>
            <comment>Database2</comment>
            <translation>Open Case</translation>
        </message>
        <message>
            <source>Model.SaveDataDilog.Title</source>
            <comment>5</comment>
            <translation>Save Data</translation>
        </message>
        <message>
            <source>Model.SavedCase.MessageTitle</source>
            <translation>Case Saved</translation>
        </message>
        <message>
            <source>Model.SavedCase.OpenFromSavedLocation.</source>
            <translation>The case has been saved and is now open from its new location.</translation>
        </message>
        <message>
            <source>Model.SavingDataDialog.Error.CantSaveWorkspace</source>
            <translation>The case could not be saved to</translation>
        </message>
        <message>
            <source>Model.SavingDataDialog.Error.DiskSpace</source>
            <translation>There is not enough free space on the disk.</translation>
        </message>
        <message>
            <source>Model.SavingDataDialog.Error.DontHavePerm</source>
            <translation>You do not have permission to write to this folder.</translation>
        </message>
        <message>
            <source>Model.SavingDataDialog.Error.Unknown</source>
            <translation>An unknown error occurred.</translation>
        </message>
        <message>
            <source>Model.DefaultFolder.MessageTitle</source>
            <translation>Cases Folder</translation>
        </message>
        <message>
            <source>Model.DefaultFolder.FolderDoesNotExist.</source>
            <translation>The cases folder does not exist. Choose an existing folder in the options.</translation>
        </message>
        <message>
            <source>Acquisition.Error.Title</source>
            <comment>A1</comment>
            <translation>Acquisition Error</translation>
        </message>
        <message>
            <source>Acquisition.Error.Title</source>
            <comment>A2</comment>
            <translation>Acquisition Error</translation>
        </message>
        <message>
            <source>Acquisition.Error.CaseFolderNotExists</source>
            <comment>A1</comment>
            <translation>The acquisition cannot start: the cases folder does not exist. Choose an existing folder in the options.</translation>
        </message>
        <message>
            <source>Acquisition.Error.CaseFolderNotExists</source>
            <comment>A2</comment>
            <translation>The acquisition cannot start: the cases folder does not exist. Choose an existing folder in the options.</translation>
        </message>
        <message>
            <source>Model.File.Acqusition</source>
            <translation>New Acquisition</translation>
        </message>
        <message>
            <source>Model.OpenCaseDialog.Title</source>
            <comment>Database3</comment>
            <translation>Import</translation>
        </message>
        <message>
            <source>Acquisition.WarningWindowsMobile.Title</source>
            <translation>Windows Mobile</translation>
        </message>
        <message>
            <source>Acquisition.WarningWindowsMobile.Text</source>
            <translation>Keep the phone connected and do not use it until the acquisition has finished.</translation>
        </message>
        <message>
            <source>Acquisition.SealFailed.Title</source>
            <translation>Case Not Sealed</translation>
        </message>
        <message>
            <source>Acquisition.SealFailed.Text</source>
            <translation>The case could not be sealed. Its data is kept, but it will not validate: a validation will report it as altered although nothing was changed. The database engine reported:</translation>
        </message>
        <message>
            <source>Acquisition.AbortDialog.Title</source>
            <comment>Acqusition</comment>
            <translation>Abort Acquisition</translation>
        </message>
        <message>
            <source>Acquisition.AbortQuestion</source>
            <comment>Acqusition</comment>
            <translation>Do you want to abort the acquisition?</translation>
        </message>
        <message>
            <source>MVC_Controller.ReallyStopAcquisition.Question</source>
            <translation>An acquisition is running. Do you really want to stop it and close the program?</translation>
        </message>
        <message>
            <source>Controller.Search.WordListError.Title</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>Controller.Search.WordListError.Text</source>
            <translation>The word list file cannot be read. No search was run.</translation>
        </message>
        <message>
            <source>Controller.Search.WordListTooLarge.Text</source>
            <translation>The word list file is larger than %1 MiB. No search was run.</translation>
        </message>
        <message>
            <source>Controller.Search.CaseDamaged.Title</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>Controller.Search.CaseDamaged.Text</source>
            <translation>The search stopped: a value stored in the case cannot be read, so the case is corrupted. The items found until then are listed.</translation>
        </message>
        <message>
            <source>Export.Error.NoDataToExport</source>
            <translation>There is no data to export.</translation>
        </message>
        <message>
            <source>Export.Error.CaseNotRead</source>
            <translation>The case could not be read. The case may be damaged. Nothing was exported.</translation>
        </message>
        <message>
            <source>Controller.UpdateMessageBox.Title</source>
            <comment>Update</comment>
            <translation>Update</translation>
        </message>
        <message>
            <source>Workspace.ExportToKorvath.Title</source>
            <translation>Open in Korvath</translation>
        </message>
        <message>
            <source>Workspace.ExportToKorvath.ErrorNotFoundKR</source>
            <translation>Korvath is not installed on this computer.</translation>
        </message>
        <message>
            <source>Workspace.ExportToKorvath.SaveTheCase.Text</source>
            <translation>The case holds new data. Please save the case first.</translation>
        </message>
        <message>
            <source>Workspace.ExportToKorvath.LaunchKRQuestion</source>
            <translation>The case will be opened in Korvath and this program will close. Do you want to continue?</translation>
        </message>
        <message>
            <source>Workspace.ExportToKorvath.CaseGone.Text</source>
            <translation>No name leads to the case any more: Korvath was not started, and nothing was handed to it.</translation>
        </message>
    </context>
    <context>
        <name>ModelViewController::MVC_Controller_KRBOX</name>
        <message>
            <source>Save.To.USB</source>
            <translation>Save to USB flash drive</translation>
        </message>
        <message>
            <source>Cancel.Save.To.USB</source>
            <translation>Do you want to save the case to the USB flash drive?</translation>
        </message>
        <message>
            <source>Case.NotSavedToDrive.Title</source>
            <translation>Case Not Saved to a Drive</translation>
        </message>
        <message>
            <source>Case.NotSavedToDrive.Text</source>
            <translation>The case was not saved to a USB flash drive and was not deleted. It stays on this computer:</translation>
        </message>
        <message>
            <source>Model.SavingDataDialog.Title</source>
            <comment>4</comment>
            <translation>Saving Data</translation>
        </message>
        <message>
            <source>Workspace.ExportToKorvath.Title</source>
            <translation>Open in Korvath</translation>
        </message>
        <message>
            <source>Workspace.ExportToKorvath.ErrorNotFoundKR</source>
            <translation>Korvath is not installed on this computer.</translation>
        </message>
    </context>
    <context>
        <name>ModelViewController::MVC_Model</name>
        <message>
            <source>Model.Error.ErrorOpenningCase.Title</source>
            <translation>Error Opening Case</translation>
        </message>
        <message>
            <source>Model.Error.ErrorOpenningCase.Text</source>
            <translation>The new case could not be opened.</translation>
        </message>
        <message>
            <source>Model.Error.ErrorCreatingCase.Title</source>
            <translation>Error Creating Case</translation>
        </message>
        <message>
            <source>Model.Error.ErrorCreatingCase.Text</source>
            <translation>The case could not be created. Check that the cases folder exists and can be written to, and that the disk has room.</translation>
        </message>
        <message>
            <source>Model.Error.ErrorOpenningCorruptedCase.Text</source>
            <translation>The case could not be opened. The file may be damaged.</translation>
        </message>
        <message>
            <source>Model.Error.CaseMovedWhileOpen.Title</source>
            <translation>Case Moved</translation>
        </message>
        <message>
            <source>Model.Error.CaseMovedWhileOpen.AtRest</source>
            <translation>The case file was moved while it was open. The case is now at %1, closed and read-only.</translation>
        </message>
        <message>
            <source>Model.Error.CaseMovedWhileOpen.Writable</source>
            <translation>The case file was moved while it was open. The case is now at %1; it could not be made read-only there and stays writable.</translation>
        </message>
        <message>
            <source>Model.Error.CaseMovedWhileOpen.Deleted</source>
            <translation>The case file was deleted while it was open, or another file was moved over it: no name leads to the case any more.</translation>
        </message>
        <message>
            <source>Model.Error.CaseMovedWhileOpen.NotFound</source>
            <translation>The case file was moved while it was open, and where it is now cannot be found: it stays writable.</translation>
        </message>
        <message>
            <source>Model.Error.CaseMovedWhileOpen.PathTaken</source>
            <translation>The file now at %1 is another file: it was left as it is, neither removed nor copied.</translation>
        </message>
        <message>
            <source>Model.Error.CaseMovedWhileOpen.PathEmpty</source>
            <translation>Nothing lies at %1 now.</translation>
        </message>
        <message>
            <source>Model.Error.CaseInUse.Text</source>
            <translation>The case could not be opened: it is in use by another program or user. Close it there and open it again.</translation>
        </message>
        <message>
            <source>Model.Error.CaseNotARegularFile.Text</source>
            <translation>The case could not be opened: its path does not lead to a regular file. It is missing, or it is a folder, a device, a FIFO or a loop of symbolic links.</translation>
        </message>
        <message>
            <source>Model.Error.CaseWithForeignCode.Text</source>
            <translation>The case could not be opened: it was altered. It holds database code that this program does not make (a trigger, or a changed procedure or view), which could change the evidence when it runs. The case was left as it was; the program's log names what it holds.</translation>
        </message>
        <message>
            <source>Model.Error.NotACaseFile.Text</source>
            <translation>The case could not be opened: the file is not a case file.</translation>
        </message>
        <message>
            <source>Model.Error.CaseNotOpened.Text</source>
            <translation>The case could not be opened. The program's log names the reason.</translation>
        </message>
        <message>
            <source>Model.Error.CaseWithoutPermission.Text</source>
            <translation>The case could not be opened: your user account is not permitted to read or write the case file, or a file the database engine needs. Check the file's permissions.</translation>
        </message>
        <message>
            <source>Model.Error.CaseOnReadOnlyMedia.Text</source>
            <translation>The case is on read-only media, or its file is read-only, and cannot be opened: opening a case writes to it. Copy the case to a writable folder and open the copy.</translation>
        </message>
        <message>
            <source>Model.Error.PrivateFolderTaken.Text</source>
            <translation>The case could not be opened: another user of this computer holds the names of the folders that the program keeps for you alone in the temporary folder. Log in to a desktop session, which gives you a runtime folder of your own, or set TMPDIR to a folder of your own before you start the program, and open the case again.</translation>
        </message>
        <message>
            <source>Model.Error.NoRoomForCaseCopy.Text</source>
            <translation>The case could not be opened: the file is a database left open for writing, which the program reads from a copy of its own before anything writes to the file, and the temporary folder %1 has no room for that copy: it needs %2 free. The file was left as it was. Free room there, or set TMPDIR to a folder with room before you start the program, and open the case again.</translation>
        </message>
        <message>
            <source>Model.Error.ErrorCaseWithUnicodeInPath.Text</source>
            <translation>The case could not be opened: its path contains characters that cannot be used here. Move the case to a folder whose path has only Latin characters and open it again.</translation>
        </message>
        <message>
            <source>Model.Error.CannotUpdate.Title</source>
            <translation>Case Cannot Be Upgraded</translation>
        </message>
        <message>
            <source>Model.Error.CannotUpdate.Text</source>
            <translation>This case was made by a version of the program too old to be upgraded. It cannot be opened.</translation>
        </message>
        <message>
            <source>Model.Error.NewerCase.Title</source>
            <translation>Case Too New</translation>
        </message>
        <message>
            <source>Model.Error.NewerCase.Text</source>
            <translation>This case was made by a newer version of the program. It cannot be opened with this version.</translation>
        </message>
        <message>
            <source>Model.Error.UpdatingCaseQuestion.Title</source>
            <translation>Upgrade Case</translation>
        </message>
        <message>
            <source>Model.Error.UpdatingCaseQuestion.Text</source>
            <translation>This case was made by an older version of the program and must be upgraded before it can be opened. The upgrade changes the case file. Upgrade it now?</translation>
        </message>
        <message>
            <source>Model.Error.ErrorUpdatingCase.Title</source>
            <translation>Error Upgrading Case</translation>
        </message>
        <message>
            <source>Model.Error.ErrorUpdatingCase.Text</source>
            <translation>The case could not be upgraded, and it cannot be opened.</translation>
        </message>
        <message>
            <source>Model.Error.AcquisitionResultNotStored.Title</source>
            <translation>Acquisition Summary Not Stored</translation>
        </message>
        <message>
            <source>Model.Error.AcquisitionResultNotStored.Text</source>
            <translation>The summary of the acquisition could not be stored in the case. The acquired data is kept; the acquisition details of this case will not show this acquisition.</translation>
        </message>
        <message>
            <source>Model.SaveGraphicsDilog.Title</source>
            <comment>1</comment>
            <translation>Save File</translation>
        </message>
        <message>
            <source>Model.SaveGraphicsDilog.Title</source>
            <comment>2</comment>
            <translation>Choose Folder for Export</translation>
        </message>
        <message>
            <source>Model.SaveGraphicsDilog.AnyFileFilter</source>
            <translation>All Files (*)</translation>
        </message>
        <message>
            <source>Model.Error.InvalidPath.Title</source>
            <comment>2</comment>
            <translation>Invalid Path</translation>
        </message>
        <message>
            <source>Model.Error.InvalidPath.Text</source>
            <comment>2</comment>
            <translation>Files cannot be saved to a network path. Choose a folder on a local disk.</translation>
        </message>
        <message>
            <source>Model.Error.InvalidPath.Title</source>
            <comment>3</comment>
            <translation>Invalid Path</translation>
        </message>
        <message>
            <source>Model.Error.InvalidPath.Text</source>
            <comment>3</comment>
            <translation>Files cannot be exported to a network path. Choose a folder on a local disk.</translation>
        </message>
        <message>
            <source>Model.Error.ExportToReadOnlyFolder.Title</source>
            <translation>Read-Only Folder</translation>
        </message>
        <message>
            <source>Model.Error.ExportToReadOnlyFolder.Text</source>
            <translation>The chosen folder cannot be written to. Do you want to choose another one?</translation>
        </message>
        <message>
            <source>Model.SavingDataDialog.Title</source>
            <comment>2</comment>
            <translation>Saving Data</translation>
        </message>
        <message>
            <source>Model.SavingDataDialog.Error.CanNotSave</source>
            <translation>The existing file cannot be overwritten. It may be in use by another program, or it is a folder.</translation>
        </message>
        <message>
            <source>Model.SavingDataDialog.Error.OpenCaseItself</source>
            <translation>The chosen file is the open case itself, reached under another name (a link or another path to its folder). Choose another name or folder.</translation>
        </message>
        <message>
            <source>Model.Error.ErrorCopyingFile.Title</source>
            <comment>View</comment>
            <translation>Error Copying File</translation>
        </message>
        <message>
            <source>Model.Error.ErrorCopyingMultimedia.Text</source>
            <comment>View</comment>
            <translation>The file could not be copied. Check that the disk has room and can be written to.</translation>
        </message>
        <message>
            <source>Model.Error.ExportFilesNotWritten.Text</source>
            <translation>%1 of %2 files could not be written.</translation>
        </message>
        <message>
            <source>WaitDialog.Loading</source>
            <translation>Loading...</translation>
        </message>
        <message>
            <source>Model.Warning.Caption.LargeImage</source>
            <translation>Large Pictures</translation>
        </message>
        <message>
            <source>Model.Warning.Text.LargeImage</source>
            <translation>Some pictures are too large to show as thumbnails; the gallery shows them with a placeholder.</translation>
        </message>
        <message>
            <source>Model.EditBookmarkDialog.TitleAdd</source>
            <translation>Add Bookmark</translation>
        </message>
        <message>
            <source>Model.EditBookmarkDialog.TitleEdit</source>
            <translation>Edit Bookmark</translation>
        </message>
        <message>
            <source>BookmarkDialog.HeaderTitleItem</source>
            <translation>Item</translation>
        </message>
        <message>
            <source>Model.Error.BookmarkNotStored.Title</source>
            <translation>Bookmark Not Saved</translation>
        </message>
        <message>
            <source>Model.Error.BookmarkNotStored.Text</source>
            <translation>The bookmarks of the case could not be read or changed. The case may be damaged, or its disk may be full.</translation>
        </message>
    </context>
    <context>
        <name>ModelViewController::MVC_View</name>
        <message>
            <source>Export.Excel.FileExtenstion</source>
            <comment>ExportToExcel</comment>
            <translation>Excel Workbook(*.xlsx)</translation>
        </message>
        <message>
            <source>Label.VersionText</source>
            <translation>Version</translation>
        </message>
        <message>
            <source>Progress.Label.NoItems</source>
            <translation>No items to view</translation>
        </message>
        <message>
            <source>DataPage.Label.PickCategory</source>
            <translation>Pick a category of the evidence tree to see its data.</translation>
        </message>
        <message>
            <source>DataPage.Label.CategoryEmpty</source>
            <translation>This category holds no data.</translation>
        </message>
        <message>
            <source>ExtendedView.Label.NoCell</source>
            <translation>Click a &quot;Data &gt;&gt;&quot; cell to see its whole text here.</translation>
        </message>
        <message>
            <source>Progress.Label.Loading</source>
            <translation>Loading...</translation>
        </message>
        <message>
            <source>Progress.Label.Page</source>
            <translation>Page</translation>
        </message>
        <message>
            <source>Progress.Label.LoadingItem</source>
            <translation>Loading item</translation>
        </message>
        <message>
            <source>Progress.Label.Items</source>
            <translation>Items</translation>
        </message>
        <message>
            <source>RecoveredDataTab.Name</source>
            <translation>Recovered Data</translation>
        </message>
        <message>
            <source>LeftPanel.Button.ViewProperties.HideDetails</source>
            <translation>Hide Details</translation>
        </message>
        <message>
            <source>LeftPanel.Button.ViewProperties.ViewDetails</source>
            <translation>View Details</translation>
        </message>
        <message>
            <source>VelmoraKR.tabExtendedView.Title</source>
            <translation>Extended View</translation>
        </message>
        <message>
            <source>Search.Menu.SearchWordsList</source>
            <translation>Search Word List...</translation>
        </message>
        <message>
            <source>Search.ProgressText</source>
            <translation>Searching...</translation>
        </message>
        <message>
            <source>Search.Aborted.Text</source>
            <translation>Search aborted.</translation>
        </message>
        <message>
            <source>Search.Results.Text</source>
            <translation>Search completed.</translation>
        </message>
        <message>
            <source>Search.Error.Text</source>
            <translation>Search stopped on an error.</translation>
        </message>
        <message>
            <source>Acquisition.Completed.Successful</source>
            <translation>Acquisition completed</translation>
        </message>
        <message>
            <source>Acquisition.SealFailed.Action</source>
            <translation>Sealing the case</translation>
        </message>
        <message>
            <source>Acquisition.SealFailed.Result</source>
            <translation>The case could not be sealed:</translation>
        </message>
        <message>
            <source>Acquisition.SealFailed.Advice</source>
            <translation>The case will not validate. Free space on the disk of the cases folder and acquire again.</translation>
        </message>
        <message>
            <source>AcquisitionHandler.Error.NotEnoughFreeSpace.Title</source>
            <translation>Not enough free space</translation>
        </message>
        <message>
            <source>AcquisitionHandler.Error.NotEnoughFreeSpace.Text</source>
            <translation>The disk that holds the case does not have enough free space for the data still to be acquired (%1 bytes). Free some space and acquire again.</translation>
        </message>
        <message>
            <source>Export.Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Export.Error.FileNotAccessible</source>
            <translation>Cannot write to the selected file. Please, select another file.</translation>
        </message>
        <message>
            <source>Export.ErrorPath.Text</source>
            <translation>The path you entered is too long. Enter a shorter path.</translation>
        </message>
        <message>
            <source>Export.ErrorPath.Title</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Export.Excel.ProgressText</source>
            <translation>Exporting data...</translation>
        </message>
        <message>
            <source>Export.SaveAs.DialogTitle</source>
            <translation>Save As</translation>
        </message>
        <message>
            <source>Export.Status.Success</source>
            <translation>Success</translation>
        </message>
        <message>
            <source>Export.Status.Failed</source>
            <translation>The workbook %1 was not written: %2</translation>
        </message>
        <message>
            <source>Menu.File.Acqusition</source>
            <translation>Start Acquisition</translation>
        </message>
        <message>
            <source>Menu.File.Acqusition.Tooltip</source>
            <translation>Start data acquisition from the device</translation>
        </message>
        <message>
            <source>Menu.File.CaseInfo</source>
            <translation>Case Information</translation>
        </message>
        <message>
            <source>Menu.File.CaseInfo.Tooltip</source>
            <translation>View and edit case information</translation>
        </message>
        <message>
            <source>Menu.File.Exit</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>Menu.File.Exit.Tooltip</source>
            <translation>Exit from application</translation>
        </message>
        <message>
            <source>Menu.File.ExportToExcel</source>
            <translation>Export to Microsoft Excel...</translation>
        </message>
        <message>
            <source>Menu.File.ExportToExcel.Tooltip</source>
            <translation>Export the acquired data to Microsoft Excel Workbook</translation>
        </message>
        <message>
            <source>Menu.File.Import</source>
            <translation>Start Import</translation>
        </message>
        <message>
            <source>Menu.File.Import.Tooltip</source>
            <translation>Start data import from the backup</translation>
        </message>
        <message>
            <source>Menu.File.Open</source>
            <translation>Open Case...</translation>
        </message>
        <message>
            <source>Menu.File.Open.Tooltip</source>
            <translation>Open a previously created case</translation>
        </message>
        <message>
            <source>Menu.File.SaveAs</source>
            <translation>Save As...</translation>
        </message>
        <message>
            <source>Menu.File.SaveAs.Tooltip</source>
            <translation>Rename the currently opened case</translation>
        </message>
        <message>
            <source>Menu.Help.About</source>
            <translation>About</translation>
        </message>
        <message>
            <source>Menu.Help.About.Tooltip</source>
            <translation>About the product</translation>
        </message>
        <message>
            <source>Menu.Help.AboutQt</source>
            <translation>About Qt</translation>
        </message>
        <message>
            <source>Menu.Help.AboutQt.Tooltip</source>
            <translation>About Qt</translation>
        </message>
        <message>
            <source>Menu.Help.CheckUpdates</source>
            <translation>Check for Updates</translation>
        </message>
        <message>
            <source>Menu.Help.CheckUpdates.Tooltip</source>
            <translation>Check for Updates</translation>
        </message>
        <message>
            <source>Menu.Help.Help</source>
            <translation>Help</translation>
        </message>
        <message>
            <source>Menu.Help.Help.Tooltip</source>
            <translation>View User Manual</translation>
        </message>
        <message>
            <source>Menu.Help.HelpOpen.Message.AdobeAcrobatAbsent</source>
            <translation>The user manual "Velmora Korvath manual.pdf" cannot be opened: no application that opens PDF files is installed. Please install a PDF viewer and try again.</translation>
        </message>
        <message>
            <source>Menu.Help.HelpOpen.Message.Base</source>
            <translation>The user manual "Velmora Korvath manual.pdf" cannot be opened. The file may be missing or damaged.</translation>
        </message>
        <message>
            <source>Menu.Help.HelpOpen.Title</source>
            <translation>Open Help</translation>
        </message>
        <message>
            <source>Menu.Tools.Options</source>
            <translation>Options...</translation>
        </message>
        <message>
            <source>Menu.Tools.Options.Tooltip</source>
            <translation>Define program options</translation>
        </message>
        <message>
            <source>Menu.Tools.ValidateCase</source>
            <translation>Validate Case...</translation>
        </message>
        <message>
            <source>Menu.Tools.ValidateCase.Tooltip</source>
            <translation>Validate Case</translation>
        </message>
        <message>
            <source>Menu.View.AcquisitionDetails</source>
            <translation>Acquisition Details</translation>
        </message>
        <message>
            <source>Menu.View.AcquisitionDetails.Tooltip</source>
            <translation>Open acquisition details</translation>
        </message>
        <message>
            <source>Menu.View.Bookmarks</source>
            <translation>Bookmarks</translation>
        </message>
        <message>
            <source>Menu.View.Bookmarks.Tooltip</source>
            <translation>Open created bookmarks</translation>
        </message>
        <message>
            <source>Menu.View.ExtendedView</source>
            <translation>Extended View</translation>
        </message>
        <message>
            <source>Menu.View.ExtendedView.Tooltip</source>
            <translation>Open extended view</translation>
        </message>
        <message>
            <source>Menu.View.Properties</source>
            <translation>Properties</translation>
        </message>
        <message>
            <source>Menu.View.Properties.Tooltip</source>
            <translation>Open properties</translation>
        </message>
        <message>
            <source>Menu.View.SearchResult</source>
            <translation>Search Results</translation>
        </message>
        <message>
            <source>Menu.View.SearchResult.Tooltip</source>
            <translation>Open search results</translation>
        </message>
        <message>
            <source>Model.CasesInvalidDefaultFolder.Message</source>
            <translation>The cases default directory path must not contain Unicode symbols.</translation>
        </message>
        <message>
            <source>Model.Error.AccessDenied.Text</source>
            <translation>Access Denied</translation>
        </message>
        <message>
            <source>Model.Error.AccessDenied.Title</source>
            <translation>Invalid path</translation>
        </message>
        <message>
            <source>Model.Error.CaseCorrupted</source>
            <translation>The case is corrupted and will be closed.

Please contact Halvorn Corporation for details:
https://www.halvorn.example.com</translation>
        </message>
        <message>
            <source>Model.Error.InvalidPath.Text</source>
            <translation>Can not open and save file from a network drive. Please, choose folder on your local drive.</translation>
        </message>
        <message>
            <source>Model.Error.InvalidPath.Title</source>
            <translation>Invalid path</translation>
        </message>
        <message>
            <source>Model.Error.LockedFolder.Message</source>
            <translation>Locked Folder</translation>
        </message>
        <message>
            <source>Model.Error.NoPermissions.Message</source>
            <translation>Access to the specified folder is denied. Please check that you have enough permissions or select another folder</translation>
        </message>
        <message>
            <source>Model.Error.TitleCaseCorrupted</source>
            <translation>Case Information</translation>
        </message>
        <message>
            <source>Progress.Label.Export</source>
            <translation>Exporting...</translation>
        </message>
        <message>
            <source>Validation.Button.Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Validation.Button.Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Validation.Label.WaitText</source>
            <translation>Please wait...</translation>
        </message>
        <message>
            <source>Validation.Result.Invalid</source>
            <translation>The case is Invalid</translation>
        </message>
        <message>
            <source>Validation.Result.Valid</source>
            <translation>The case is valid.</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonExportingAborting</source>
            <translation>Aborting...</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonExportingCancel</source>
            <translation>Abort</translation>
        </message>
        <message>
            <source>Workspace.ExportTo.Korvath</source>
            <translation>Open in Korvath...</translation>
        </message>
        <message>
            <source>Workspace.ExportTo.Korvath.Tooltip</source>
            <translation>Open the acquired data in Halvorn Corporation's Velmora Korvath</translation>
        </message>
    </context>
    <context>
        <name>ModelViewController::OpenWithDialog</name>
        <message>
            <source>OpenWithDialog.Title</source>
            <translation>Open With</translation>
        </message>
        <message>
            <source>OpenWithDialog.Text</source>
            <translation>Choose the program to open "%1" with:</translation>
        </message>
        <message>
            <source>OpenWithDialog.pushButtonOpen</source>
            <translation>Open</translation>
        </message>
        <message>
            <source>OpenWithDialog.pushButtonCancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>OpenWithDialog.DefaultApplication</source>
            <translation>Default application of the system</translation>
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
        <name>SearchDialogWidget</name>
        <message>
            <source>SearchDialogWidget.Title</source>
            <translation>Word List Search</translation>
        </message>
        <message>
            <source>SearchDialogWidget.labelSourceFile</source>
            <translation>Load word list from:</translation>
        </message>
        <message>
            <source>SearchDialogWidget.pushButtonBrowseFolder</source>
            <translation>Browse...</translation>
        </message>
        <message>
            <source>SearchDialogWidget.pushButtonStartSearch</source>
            <translation>Start Search</translation>
        </message>
        <message>
            <source>SearchDialogWidget.pushButtonCancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Search.OpenWordListFileDialog.Title</source>
            <comment>Database</comment>
            <translation>Open File</translation>
        </message>
    </context>
    <context>
        <name>Update</name>
        <message>
            <source>Update.Title</source>
            <translation>Update</translation>
        </message>
        <message>
            <source>Update.Connecting</source>
            <translation>Connecting to the update server...</translation>
        </message>
        <message>
            <source>Update.Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Update.ConnectionIsBroken</source>
            <translation>Cannot connect to the update server.</translation>
        </message>
        <message>
            <source>Update.FlashDriveDisconected</source>
            <translation>The program's drive is disconnected.</translation>
        </message>
        <message>
            <source>Update.Downloading</source>
            <translation>Downloading the update...</translation>
        </message>
        <message>
            <source>Update.DownloadingError</source>
            <translation>The update could not be downloaded.</translation>
        </message>
        <message>
            <source>Update.NoUpdates</source>
            <translation>No updates are available.</translation>
        </message>
        <message>
            <source>Update.ExternalError</source>
            <translation>Update server error. Please try later.</translation>
        </message>
        <message>
            <source>Update.Extracting</source>
            <translation>Unpacking the update...</translation>
        </message>
        <message>
            <source>Update.ExtractingError</source>
            <translation>The update could not be unpacked.</translation>
        </message>
        <message>
            <source>Update.Canceled</source>
            <translation>The update was canceled.</translation>
        </message>
        <message>
            <source>Update.ServerUrl.Release</source>
            <translation>https://update.velmorakr.example/Login.aspx</translation>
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
        <name>VelmoraKR</name>
        <message>
            <source>VelmoraKR.Title</source>
            <translation>Halvorn Velmora Korvath</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonSaveCase</source>
            <translation>Save the Case</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonSaveCase.ToolTip</source>
            <translation>Saves the case on a removable drive</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonDeleteCase</source>
            <translation>Delete the Case</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonDeleteCase.ToolTip</source>
            <translation>Deletes the current case from terminal</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonFile</source>
            <translation>File</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonEdit</source>
            <translation>View</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonTools</source>
            <translation>Tools</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonHelp</source>
            <translation>Help</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonBackToWelcome</source>
            <translation>Main Page</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonBackToWelcomeViewPage</source>
            <translation>Main Page</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonBackToThumbnails</source>
            <translation>Back to Thumbnails</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonBackToCase</source>
            <translation>Back to Data</translation>
        </message>
        <message>
            <source>VelmoraKR.lineEditSearch</source>
            <translation>Search Text</translation>
        </message>
        <message>
            <source>VelmoraKR.page_Welcome_ProductName</source>
            <translation>Welcome to Velmora Korvath</translation>
        </message>
        <message>
            <source>VelmoraKR.labelRecommendation</source>
            <translation>To get started, choose an icon.</translation>
        </message>
        <message>
            <source>VelmoraKR.labelWelcomeWhatsNew</source>
            <translation>Welcome</translation>
        </message>
        <message>
            <source>VelmoraKR.page_Welcome_Text</source>
            <translation>&lt;p&gt;Velmora Korvath acquires data from phones of many makers, SIM card readers, Windows Mobile and Pocket PC devices, Palm Pre, RIM Blackberry, iPhone and Android devices.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Acquire data easily using the device autodetect feature&lt;/li&gt;&lt;li&gt;View the acquired data&lt;/li&gt;&lt;li&gt;Export acquired data&lt;/li&gt;&lt;li&gt;Perform searches&lt;/li&gt;&lt;li&gt;And more&lt;/li&gt;&lt;/ul&gt;</translation>
        </message>
        <message>
            <source>VelmoraKR.labelStartAcquisition</source>
            <translation>Start Acquisition</translation>
        </message>
        <message>
            <source>VelmoraKR.labelOpenCase</source>
            <translation>Open Case</translation>
        </message>
        <message>
            <source>VelmoraKR.labeImport</source>
            <translation>Start Import from iTunes Backup</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonAbout</source>
            <translation>About</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonStartAcquisition.ToolTip</source>
            <translation>Start Acquisition</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonOpenCase.ToolTip</source>
            <translation>Open the previously created case</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonImport.ToolTip</source>
            <translation>Import the iPhone backup files</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonStartAcquisition_VKR_page.ToolTip</source>
            <translation>Acquire data from device</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonStartAcquisition_VKR_page_Small.ToolTip</source>
            <translation>Acquire data from device</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonStartAcquisition_VKRBOX.ToolTip</source>
            <translation>Acquire data from device</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonOpenCase_VKR_page.ToolTip</source>
            <translation>Open a previously created case</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonOpenCase_VKR_page_Small.ToolTip</source>
            <translation>Open a previously created case</translation>
        </message>
        <message>
            <source>VelmoraKR.labelDataAcquisition</source>
            <translation>Choose connected device</translation>
        </message>
        <message>
            <source>VelmoraKR.labeDetectedDevices</source>
            <translation>Detected Devices:</translation>
        </message>
        <message>
            <source>VelmoraKR.labeHintClickDevice</source>
            <translation>Click on the device image to proceed.</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonCancelSelectDevice</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonCancelSelectFeature</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>VelmoraKR.labelDataAcquisitionType</source>
            <translation>Choose data to acquire:</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonAcquireTextualData</source>
            <translation>Acquire textual data only</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonAcquireTextualData.ToolTip</source>
            <translation>Allows you to acquire Messages, Contacts, Organizer, and Call History</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonAcquireAllFeatures</source>
            <translation>Acquire all data</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonAcquireAllFeatures.ToolTip</source>
            <translation>Allows you to acquire graphics, multimedia and text data from the device</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonChooseAnotherDevice</source>
            <translation>Choose another device</translation>
        </message>
        <message>
            <source>VelmoraKR.labelAcquiredData</source>
            <translation>Acquired Data</translation>
        </message>
        <message>
            <source>VelmoraKR.labelDataSeizedFrom</source>
            <translation>Data Acquired From:</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonViewProperties</source>
            <translation>View Details</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonCloseRecoveryDataViewer</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>VelmoraKR.labelLoadingImagesFormat</source>
            <translation>Loading (%d item of %d)...</translation>
        </message>
        <message>
            <source>VelmoraKR.dockWidgetAcquisition.Title</source>
            <translation>Data Acquisition</translation>
        </message>
        <message>
            <source>VelmoraKR.labelDataInAcquisition</source>
            <translation>Data to acquire:</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonAbortAcquisition</source>
            <translation>Abort</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonCloseAcqusitionWidget</source>
            <translation>Hide</translation>
        </message>
        <message>
            <source>VelmoraKR.labelElapsedTimeText</source>
            <translation>Elapsed time:</translation>
        </message>
        <message>
            <source>VelmoraKR.labelTotalStoredText_2</source>
            <translation>Total Stored:</translation>
        </message>
        <message>
            <source>VelmoraKR.tabProperties.Title</source>
            <translation>Properties</translation>
        </message>
        <message>
            <source>VelmoraKR.tabBookmarks.Title</source>
            <translation>Bookmarks</translation>
        </message>
        <message>
            <source>VelmoraKR.tabAcquisitionDetails.Title</source>
            <translation>Acquisition Details</translation>
        </message>
        <message>
            <source>VelmoraKR.tabExtendedView.Title</source>
            <translation>Extended View</translation>
        </message>
        <message>
            <source>VelmoraKR.tabSearch.Title</source>
            <translation>Search Results</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonBookmarksOptions</source>
            <translation>Manage</translation>
        </message>
        <message>
            <source>VelmoraKR.labelAcquiredFeatures</source>
            <translation>Acquired features:</translation>
        </message>
        <message>
            <source>VelmoraKR.labelAcquiredDetailsStatus</source>
            <translation>Status:</translation>
        </message>
        <message>
            <source>VelmoraKR.labelAcquiredDetailsDuration</source>
            <translation>Duration:</translation>
        </message>
        <message>
            <source>VelmoraKR.labeAcquiredDetailsAction</source>
            <translation>Action:</translation>
        </message>
        <message>
            <source>VelmoraKR.labelAcquiredDetailsResult</source>
            <translation>Result:</translation>
        </message>
        <message>
            <source>VelmoraKR.labelAcquiredDetailsAdvice</source>
            <translation>Advice:</translation>
        </message>
        <message>
            <source>VelmoraKR.labelSearchInProgress</source>
            <translation>Search in progress...</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonAbortSearch</source>
            <translation>Abort</translation>
        </message>
        <message>
            <source>VelmoraKR.labelOptions</source>
            <translation>Options</translation>
        </message>
        <message>
            <source>VelmoraKR.labelLogsOptionText</source>
            <translation>Logs:</translation>
        </message>
        <message>
            <source>VelmoraKR.checkBoxPluginLogs</source>
            <translation>Plug-in Logs</translation>
        </message>
        <message>
            <source>VelmoraKR.checkBoxSerialLogs</source>
            <translation>Serial Logs</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonBrowseFolder</source>
            <translation>Browse...</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonSaveOptions</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonCancelOptions</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>VelmoraKR.page_About_ProductName</source>
            <translation>Halvorn Velmora Korvath</translation>
        </message>
        <message>
            <source>VelmoraKR.labelVersionAbout</source>
            <translation>Version X.X</translation>
        </message>
        <message>
            <source>VelmoraKR.page_About_Text</source>
            <translation>All logos and names used in Velmora Korvath belong to their owners and are protected as their trademarks.</translation>
        </message>
        <message>
            <source>VelmoraKR.label_About_Warning</source>
            <translation>Warning: this computer program is protected by copyright law and international treaties. Unauthorized reproduction or distribution of this program, or any portion of it, may result in severe civil and criminal penalties, and will be prosecuted to the maximum extent possible under the law.</translation>
        </message>
        <message>
            <source>VelmoraKR.labelWebSite</source>
            <translation>https://www.halvorn.example.com</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonCloseAbout</source>
            <translation>Hide</translation>
        </message>
        <message>
            <source>VelmoraKR.ExportLabel</source>
            <translation>Export to Excel</translation>
        </message>
        <message>
            <source>VelmoraKR.page_Export_Text</source>
            <translation>&lt;p&gt;Welcome to the Velmora Korvath Export to Excel Wizard.&lt;/p&gt;&lt;p&gt;This wizard allows you to export all data from the case to the Microsoft Excel spreadsheet document.&lt;/p&gt;&lt;p&gt;Choose the workbook file to which the data will be exported, and click on the Export button to start exporting.&lt;/p&gt;</translation>
        </message>
        <message>
            <source>VelmoraKR.labelExportDestination</source>
            <translation>Choose destination file:</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonExportBrowse</source>
            <translation>Browse...</translation>
        </message>
        <message>
            <source>VelmoraKR.OpenAfterSaveCheckBox</source>
            <translation>Open file after generation</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonSaveReport</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonExportCancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>VelmoraKR.labelExportingToExcel</source>
            <translation>Exporting to Excel...</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonExportingCancel</source>
            <translation>Abort</translation>
        </message>
        <message>
            <source>VelmoraKR.labelStatus</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>VelmoraKR.labelExportedTo</source>
            <translation>Data is exported to:</translation>
        </message>
        <message>
            <source>VelmoraKR.pushButtonExportOk</source>
            <translation>Hide</translation>
        </message>
        <message>
            <source>VelmoraKR.Error.Title</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>VelmoraKR.Error.Msg</source>
            <translation> Error detected during initializing of the application. Please, verify your installation and send logs to Halvorn.</translation>
        </message>
    </context>
    <context>
        <name>VelmoraKRClass</name>
        <message>
            <source>&lt; Prev</source>
            <translation>&lt; Prev</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Next &gt;</translation>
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
</TS>
