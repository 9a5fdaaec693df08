export type {
  CaptureResult,
  CreateDirectoryOptions,
  EventCallback,
  ExecuteResult,
  FileFilter,
  PlatformAdapter,
  Row,
  SelectOptions,
  SqlValue,
  TransactionHandle,
  WindowLabel,
} from './types';
export { createPlatformAdapter } from './create';
export { PlatformAdapterProvider, usePlatformAdapter } from './context';
export { DesktopPlatformAdapter } from './desktop';
export { SqlJsPlatformAdapter } from './sqlJs';
export { DB_LOAD_FAILURE_EXPLANATION } from './loadFailure';
export { PromiseMutex } from './promiseMutex';
export { isSupersededError, SUPERSEDED_TEXT } from './errors';
