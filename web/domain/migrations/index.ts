export {
  DEFAULT_MIGRATIONS,
  MIGRATION_JOURNAL_TABLE,
  newerThanCodeMessage,
  pendingUnderJournalMessage,
  readSchemaVersion,
  runMigrations,
  type Migration,
  type MigrationOutcome,
} from './migrations';
