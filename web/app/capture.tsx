import { BootScreen } from './BootScreen';
import { displayedWindowLabel, mountPage } from './mount';

mountPage(<BootScreen windowLabel={displayedWindowLabel()} />);
