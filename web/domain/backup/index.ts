export {
  BACKUP_COPY_PATTERN,
  BACKUP_KEEP,
  BACKUP_TEMP_PATTERN,
  BACKUPS_FOLDER,
  backupDatabaseDaily,
  backupFileName,
  backupTempName,
  copiesToPrune,
  defaultBackupsDir,
  openBackupFolder,
  runDailyBackup,
  type BackupOptions,
} from './backup';
