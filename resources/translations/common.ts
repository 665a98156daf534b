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
    </context>
    <context>
        <name>ModelViewController::MVC_Controller</name>
        <message>
            <source>Model.SavingDataDialog.Title</source>
            <translation>Saving Data</translation>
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
            <translation>The case could not be opened. The file may be damaged or in use by another program.</translation>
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
            <source>WaitDialog.Loading</source>
            <translation>Loading data, please wait...</translation>
        </message>
        <message>
            <source>Model.Warning.Caption.LargeImage</source>
            <translation>Large Pictures</translation>
        </message>
        <message>
            <source>Model.Warning.Text.LargeImage</source>
            <translation>Some pictures are too large to show as thumbnails; the gallery shows them with a placeholder.</translation>
        </message>
    </context>
    <context>
        <name>ModelViewController::MVC_View</name>
        <message>
            <source>Export.Excel.FileExtenstion</source>
            <comment>ExportToExcel</comment>
            <translation>Excel Workbook(*.xlsx)</translation>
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
