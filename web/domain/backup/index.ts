export { backupDatabaseDaily, DamagedDatabaseError, defaultBackupsDir, openBackupFolder, runDailyBackup } from './backup';
