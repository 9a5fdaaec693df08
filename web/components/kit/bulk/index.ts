// The bar that replaces a place's top bar while items are selected, and its actions.
export { SelectionBar } from './SelectionBar';
export { BulkActionsMenu } from './BulkActionsMenu';
export { useEntityActions } from './useEntityActions';
export { trackBulkAction, useBulkBusy } from './bulkBusy';
