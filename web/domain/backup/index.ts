export {
  backupDatabaseDaily,
  DamagedDatabaseError,
  defaultBackupsDir,
  learnBackupsFolder,
  openBackupFolder,
  runDailyBackup,
} from './backup';
