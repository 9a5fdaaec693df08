// Pure rules of the tags screens: the management list, the delete question, the sidebar entries.

export * from './managementView';
export * from './usageCounts';
export * from './sidebarExtra';
