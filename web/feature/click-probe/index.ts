export { attachClickProbe, installClickProbe } from './clickProbe';
export type { ProbeClasses } from './panelScope';
