// The page's own cut, copy, paste and select-all menu for text fields.
export { InputContextMenu } from './InputContextMenu';
