export type {
  BaseDirectory,
  CaptureResult,
  CreateDirectoryOptions,
  DataAccess,
  EventCallback,
  ExecuteResult,
  FileFilter,
  PlatformAdapter,
  Row,
  SelectOptions,
  SqlStatements,
  SqlTransactions,
  SqlValue,
  TransactionAccess,
  TransactionHandle,
  WindowEventChannel,
  WindowEvents,
  WindowIdentity,
  WindowLabel,
} from './types';
export { createPlatformAdapter } from './create';
export { PlatformAdapterProvider, usePlatformAdapter } from './context';
export { DesktopPlatformAdapter } from './desktop';
export { SqlJsPlatformAdapter } from './sqlJs';
export { DB_LOAD_FAILURE_EXPLANATION } from './loadFailure';
export { PromiseMutex } from './promiseMutex';
export { isSupersededError, SUPERSEDED_TEXT } from './errors';
