export * from './dirtyDrawings';
export * from './remotePort';
export * from './saveRegistry';
export * from './promptSlot';
export * from './closeGate';
export * from './parking';
export * from './dialogLines';
