export { CommandBlock } from './CommandBlock';
export { CopyIconButton } from './CopyIconButton';
export { messageOf } from './copyText';
export { reportFailure, showFailureNotification } from './failureNotification';
export type { TranslateFunction } from './failureNotification';
export { useCopyToClipboard } from './useCopyToClipboard';
