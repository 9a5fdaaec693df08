// The bar that replaces a place's top bar while items are selected, and its actions.
export { SelectionBar } from './SelectionBar';
export type { SelectionBarProps } from './SelectionBar';
export { BulkActionsMenu } from './BulkActionsMenu';
export type { BulkActionsMenuProps } from './BulkActionsMenu';
export { useEntityActions } from './useEntityActions';
export type { EntityActions, EntityActionsInput } from './useEntityActions';
