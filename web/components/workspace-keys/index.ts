// The window-level shortcuts of the workspace.
export { useWorkspaceShortcuts } from './useWorkspaceShortcuts';
